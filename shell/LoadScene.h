// The loading scene's driver: 0.2 s after start it starts loading the main scene in the background;
// the first frame the load is done it hides the loading panel and, 0.25 s later, throws the ten
// silent opening bursts. The scene wiring supplies how the next scene is loaded.
#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "shell/SceneLoad.h"

class GameObject;

class LoadScene : public Component {
public:
    std::shared_ptr<SceneLoad> loadingOperation;  // none until loading() ran
    GameObject* loadingInfo = nullptr;            // the loading panel, with a PanelAnimator
    bool finishedLoading = false;

    // Scene wiring: starts the background load of the next scene.
    std::function<std::shared_ptr<SceneLoad>()> loadNextScene;
    // Scene wiring: throws the opening bursts (initialSplat without sound on the main camera's
    // simulation).
    std::function<void()> throwOpeningBursts;

    void start() override;
    void update() override;
    void loading();
    void startSplash();
};
