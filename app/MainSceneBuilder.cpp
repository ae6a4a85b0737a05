/*
 * Fills the main scene in steps that find one another's objects by name. The fluid has to come
 * first, because the interface step uses the settings object without a check; the sound and helper
 * steps leave out any wiring whose target is missing. The simulation component is where the steps
 * meet: it receives the settings, the gradients, the menu objects and the touch sounds.
 */
#include "app/MainSceneBuilder.h"

#include "input/MusicPatches.h"
#include "input/SoundManager.h"
#include "input/TouchMusic.h"
#include "platform/ui/Button.h"
#include "app/TutorialPages.h"
#include "menu/MenuRowDriver.h"
#include "menu/MenuSceneFactory.h"
#include "menu/UIStateMachineFluid.h"
#include "input/TouchAutoPilot.h"
#include "media/MediaSceneFactory.h"
#include "media/PickImage.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Host.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "settings/NavierStokesSettings.h"
#include "shell/ScreenLayout.h"
#include "shell/hideAndroid.h"
#include "simulation/BuiltinGradients.h"
#include "simulation/NavierStokesSim.h"

void MainSceneBuilder::buildFluid(Scene& scene) {
    auto& settings = scene.createObject("Settings").addComponent<NavierStokesSettings>();
    GameObject& camera = scene.createObject("Main Camera");
    auto& sim = camera.addComponent<NavierStokesSim>();
    sim.Settings = &settings;
    sim.myGradients = BuiltinGradients::all();
    camera.addComponent<TouchAutoPilot>();
    scene.createObject("Plane").addComponent<DisplayPlane>();
    // The handler is kept by the touch facility, outside the scene, and holds sim by reference, so
    // it must not be called once the fluid component is gone.
    if (TouchInput* touch = TouchInput::current())
        touch->onTap = [&sim](const Finger& finger) { sim.tap(finger); };
}

void MainSceneBuilder::buildInterface(Scene& scene) {
    GameObject& canvas = scene.createObject("Canvas");
    // Needs buildFluid to have run: neither the object nor its component is checked before the
    // menu is built on them.
    auto* settings = scene.find("Settings")->getComponent<NavierStokesSettings>();
    auto made = MenuSceneFactory::build(scene, canvas, *settings);
    TutorialPages::build(scene, canvas);
    if (GameObject* camera = scene.find("Main Camera"))
        if (auto* sim = camera->getComponent<NavierStokesSim>()) {
            // Escape reaches the menu through this field: VortelleApp::toggleMenu clicks the
            // button it finds here.
            sim->menuButton = made.menuButton;
            sim->menuWindow = made.menu->menuWindow;
        }
}

void MainSceneBuilder::buildSound(Scene& scene, AudioEngine* audio) {
    if (!audio) return;
    auto voices = MusicPatches::build(scene, *audio);
    GameObject* camera = scene.find("Main Camera");
    auto* sim = camera ? camera->getComponent<NavierStokesSim>() : nullptr;
    if (sim) sim->sounds = voices.touchMusic;
    // The feedback belongs to Button as a whole and outlives this call, so the pointer is captured
    // by value. VortelleApp clears it before the host and its components go.
    if (SoundManager* sounds = voices.soundManager)
        Button::setClickFeedback([sounds] { sounds->clickButton(); });
}

void MainSceneBuilder::buildHelpers(Scene& scene, const SceneServices& services) {
    scene.createObject("ParamSelectorIphoneX").setActive(true);
    scene.createObject("Layout").addComponent<ScreenLayout>();
    scene.createObject("AndroidShareHint").addComponent<hideAndroid>();
    MediaSceneFactory::build(scene, services.gallery, services.audio);
    GameObject* canvas = scene.find("Canvas");
    auto* menu = canvas ? canvas->getComponent<UIStateMachineFluid>() : nullptr;
    if (menu) {
        menu->lookLinkAtStart = services.presetLink;
        // The menu is built on media, so the two meet here: its "Load image" row opens the pick, and a
        // picture picked under a background colour switches the type through the menu's own list.
        GameObject* camera = scene.find("Main Camera");
        if (auto* pick = camera ? camera->getComponent<PickImage>() : nullptr) {
            menu->pickImageFromGallery = [pick] { pick->PickImageFromGallery(); };
            // The result of act, whether the row took the value, goes back to the caller.
            pick->chooseImageBackground = [menu] { return MenuRowDriver::act(*menu, "Background", "Type", "Image"); };
        }
    }
    // The player gets its own copy of the events but holds the actions by reference, so they have
    // to outlive it. Without events there is no "Script" object, which is why VortelleApp::finish
    // checks for it.
    if (!services.script.empty() && services.scriptActions)
        scene.createObject("Script").addComponent<ScriptPlayer>(services.script, *services.scriptActions);
}
