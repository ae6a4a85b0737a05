// Builds the app's two scenes and wires their objects together (what a scene file does in an
// engine): the loading scene with its panel and loader, then, over the following frames, the main
// scene with the fluid, the interface and the sound. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"

class Host;
class Scene;
class GameObject;
class AudioEngine;
class Gallery;
struct SceneLoad;

struct SceneServices {
    AudioEngine* audio = nullptr;                 // the sound engine the voices play into
    Gallery* gallery = nullptr;                   // where screenshots and videos go, pictures come from
    std::vector<ScriptPlayer::Event> script;      // --script events, empty without one
    ScriptActions* scriptActions = nullptr;       // how scripted events act on the app
    std::string presetLink;                       // --preset-link: a shared look for the menu to offer
};

class SceneBuilder {
public:
    static constexpr const char* mainSceneName = "Main";

    static void buildLoadingScene(Host& host, SceneServices services);
    static bool mainSceneStarted(const Host& host);
    // Draws the displayed picture into the window's framebuffer (after the frame step).
    static void render(Host& host, int width, int height);

private:
    static std::shared_ptr<SceneLoad> loadMainScene(Host& host, GameObject& loader, SceneServices services);
    static void buildLoadingPanel(Scene& scene, GameObject& loaderObject);
};
