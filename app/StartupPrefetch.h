// Uses the loading scene's wait before the main scene loads (a fixed 0.2 s, when the frames have
// next to nothing to do) to parse the built-in settings document, which the main scene's settings
// then find parsed. Only a cache is filled: what the main scene does is the same. Built by
// SceneBuilder into the loading scene.
#pragma once
#include "platform/engine/Component.h"

class StartupPrefetch : public Component {
public:
    static constexpr float delay = 0.05f;  // seconds after the loading scene starts, within its wait
    void start() override;
};
