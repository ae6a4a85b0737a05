// Plays the interface click (component): buttons of the scene call clickButton(), which plays the
// audio source of the object "ButtonSound" from its start. Main thread only.
#pragma once
#include "platform/engine/Component.h"

class SoundManager : public Component {
public:
    void clickButton();
};
