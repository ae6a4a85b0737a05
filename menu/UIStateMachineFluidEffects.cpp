// Effects of particular keys and captions on components that keep their own state: the autopilot,
// the audio outputs, the on-screen buttons, the simulation's targets and background. Each looks its
// component up at the moment of use and does nothing when the scene has none.
#include "menu/UIStateMachineFluid.h"

#include "input/SoundManager.h"

#include "input/TouchAutoPilot.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Accelerometer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"

// The camera set in mainCamera wins; without one the scene is searched by mainCameraName on each
// call, so a camera that appears later is still found. The result is null when the camera or its
// component is missing, and callers test for that.
NavierStokesSim* UIStateMachineFluid::simulation() const {
    GameObject* camera = mainCamera ? mainCamera : gameObject().scene().find(mainCameraName);
    return camera ? camera->getComponent<NavierStokesSim>() : nullptr;
}

TouchAutoPilot* UIStateMachineFluid::autopilot() const {
    GameObject* camera = mainCamera ? mainCamera : gameObject().scene().find(mainCameraName);
    return camera ? camera->getComponent<TouchAutoPilot>() : nullptr;
}

void UIStateMachineFluid::applySliderEffects(const std::string& paramName, const std::string& sectionName) {
    // The new speed is not passed in but read from Settings, so sliderValueChanged writes the
    // parameter before it calls this.
    if (paramName == "Speed" && sectionName == "Autopilot" && Settings)
        if (TouchAutoPilot* pilot = autopilot()) pilot->speed = Settings->getFloat("Autopilot", "Speed");
}

void UIStateMachineFluid::applyToggleEffects(const std::string& paramName, const std::string& sectionName, bool on) {
    if (paramName == "Screenshot button" && screenshotButton) screenshotButton->setActive(on);
    if (paramName == "Record button" && recordButton) recordButton->setActive(on);
    if (paramName == "Enabled" && sectionName == "Music") setMusicEnabled(on);
    if (paramName == "Enabled" && sectionName == "Autopilot") {
        if (TouchAutoPilot* pilot = autopilot()) {
            pilot->enabled = on;
            if (on) {
                initializeAutopilotFingers();
                if (Settings) pilot->speed = Settings->getFloat("Autopilot", "Speed");
            }
        }
    }
    if (paramName == "Waves only") setWavesOnly(on);
    // Within the user's tap, where a browser asks for the sensor's permission.
    if (paramName == "Gyrosensor" && sectionName == "Device" && on) Accelerometer::start(true);
}

void UIStateMachineFluid::applyDropdownEffects(const std::string& paramName) {
    if (paramName == "Complexity" || paramName == "Resolution") {
        // dropdownValueChanged has already stored the new choice when this runs.
        if (NavierStokesSim* sim = simulation()) sim->resChanged();
    }
    if (paramName == "Fingers") initializeAutopilotFingers();
}

void UIStateMachineFluid::applyButtonEffects(const std::string& caption) {
    if (caption == "Load image") {
        // The picker is an optional hook: left unset, the button does nothing.
        if (pickImageFromGallery) pickImageFromGallery();
    } else if (caption == "Reset image") {
        if (NavierStokesSim* sim = simulation()) sim->setBackgroundImage(nullptr);
    }
}

void UIStateMachineFluid::initializeAutopilotFingers() {
    // Runs when the "Fingers" list changes and also when the autopilot is switched on.
    TouchAutoPilot* pilot = autopilot();
    // The finger count always comes from the "Autopilot" section, whatever row changed.
    if (pilot && Settings) pilot->initialize(Settings->listValueInt("Autopilot", "Fingers"));
}

void UIStateMachineFluid::setMusicEnabled(bool on) const { SoundManager::setMusicEnabled(on); }

void UIStateMachineFluid::setWavesOnly(bool mute) const { SoundManager::setWavesOnly(mute, &gameObject().scene()); }
