/*
 * Sets up the loading scene at once and the main scene piece by piece in a coroutine, and draws
 * the window each frame. The loading scene's LoadScene component gets two callbacks: one starts
 * the coroutine and returns a shared SceneLoad, the other throws the opening splats. The coroutine
 * reports through that record and activates the main scene only when all of it is built. Until
 * then render clears the window to black.
 */
#include "app/SceneBuilder.h"

#include <GLES3/gl3.h>

#include "app/MainSceneBuilder.h"
#include "app/StartupPrefetch.h"
#include "platform/engine/Host.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "shell/LoadScene.h"
#include "shell/RandomMessage.h"
#include "shell/SceneLoad.h"
#include "simulation/NavierStokesSim.h"

namespace {
const char* loadingMessages[] = {"Warming up the fluid ...", "Mixing the colours ...", "Tuning the sequencers ...",
                                 "Stirring gently ...", "Almost there ..."};

Label& addLabel(Scene& scene, GameObject& parent, const std::string& name, const std::string& text, float y, float size) {
    GameObject& object = scene.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.position = {0, y};
    // The anchors already span the parent's width, so a width of 0 adds nothing to it. The height
    // follows the font: a size of 30 gives 48.
    rect.size = {0, size * 1.6f};
    auto& label = object.addComponent<Label>();
    label.text = text;
    label.fontSize = size;
    label.align = Label::Align::Center;
    return label;
}

// load and services are taken by value because the coroutine keeps its own copies across the
// waits; references to a caller's locals would dangle after the first one. host is a reference and
// has to outlive the routine.
Routine buildOverFrames(Host& host, std::shared_ptr<SceneLoad> load, SceneServices services) {
    Scene& scene = host.addScene(SceneBuilder::mainSceneName);
    MainSceneBuilder::buildFluid(scene);
    load->progress = 0.25f;
    // Gives control back until the next frame. The three waits split the work into four stretches,
    // so the loading panel can be drawn in between.
    co_await NextFrame{};
    MainSceneBuilder::buildInterface(scene);
    load->progress = 0.5f;
    co_await NextFrame{};
    MainSceneBuilder::buildSound(scene, services.audio);
    MainSceneBuilder::buildHelpers(scene, services);
    load->progress = 0.75f;
    co_await NextFrame{};
    // This is what mainSceneStarted reports, and render and the app's frame count switch over on
    // it, so it has to follow the last building step.
    scene.activate();
    load->progress = 1;
    load->isDone = true;
}
}  // namespace

void SceneBuilder::buildLoadingScene(Host& host, SceneServices services) {
    Scene& loading = host.addScene("Loading");
    loading.createObject("Cam");
    loading.createObject("BlackBackground");
    GameObject& loaderObject = loading.createObject("SceneLoader");
    auto& loader = loaderObject.addComponent<LoadScene>();
    loaderObject.addComponent<StartupPrefetch>();
    buildLoadingPanel(loading, loaderObject);
    // The reference to loaderObject holds because the callback is stored in a component of that
    // same object. services is captured as a copy, since the parameter is gone when the callback
    // runs.
    loader.loadNextScene = [&host, &loaderObject, services] { return loadMainScene(host, loaderObject, services); };
    // The camera is looked up at the time of the call, because the main scene does not exist yet
    // when this is set.
    loader.throwOpeningBursts = [&host] {
        if (GameObject* camera = host.find("Main Camera"))
            if (auto* sim = camera->getComponent<NavierStokesSim>()) sim->initialSplat(false);
    };
    loading.activate();
}

void SceneBuilder::buildLoadingPanel(Scene& scene, GameObject& loaderObject) {
    GameObject& canvas = scene.createObject("LoadingCanvas");
    canvas.addComponent<RectTransform>().stretch();
    canvas.addComponent<Canvas>().sortOrder = 10;
    GameObject& info = scene.createObject("LoadingInfo", &canvas);
    info.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 130});
    info.addComponent<Panel>();
    info.addComponent<PanelAnimator>();
    addLabel(scene, info, "Title", "Vortelle", 18, 30);
    GameObject& messages = scene.createObject("Messages", &info);
    messages.addComponent<RectTransform>().stretch();
    // The messages share one position, so they are created inactive; RandomMessage gets their
    // parent below.
    for (size_t i = 0; i < std::size(loadingMessages); ++i)
        addLabel(scene, messages, "Message" + std::to_string(i), loadingMessages[i], 78, 16).gameObject().setActive(false);
    info.addComponent<RandomMessage>().messages = &messages;
    // Uses the LoadScene component unchecked, so it has to be added before this function is
    // called.
    loaderObject.getComponent<LoadScene>()->loadingInfo = &info;
}

std::shared_ptr<SceneLoad> SceneBuilder::loadMainScene(Host& host, GameObject& loader, SceneServices services) {
    auto load = std::make_shared<SceneLoad>();
    // The routine runs on the loading scene's component, not in the scene it builds. load is
    // returned while the build is still under way, and isDone tells when it has ended.
    loader.getComponent<LoadScene>()->startRoutine(buildOverFrames(host, load, std::move(services)));
    return load;
}

bool SceneBuilder::mainSceneStarted(const Host& host) {
    const Scene* scene = host.findScene(mainSceneName);
    return scene && scene->activated();
}

void SceneBuilder::render(Host& host, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // buildFluid creates the plane several frames before the scene is activated, so the plane's
    // existence alone does not mean there is a picture to show.
    GameObject* plane = mainSceneStarted(host) ? host.find("Plane") : nullptr;
    auto* display = plane ? plane->getComponent<DisplayPlane>() : nullptr;
    if (display && plane->activeInHierarchy()) {
        display->draw(width, height);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}
