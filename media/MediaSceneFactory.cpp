/*
 * Builds the message, indicator and picker first, then creates the components that use them and
 * hands over plain pointers, so a missing gallery, audio engine or settings object is passed on as
 * null.
 */
#include "media/MediaSceneFactory.h"

#include "media/Blinking.h"
#include "media/ImagePicker.h"
#include "media/MediaMessage.h"
#include "media/PickImage.h"
#include "media/Recorder.h"
#include "media/RecordingIndicator.h"
#include "media/ScreenshotTaker.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "settings/NavierStokesSettings.h"

void MediaSceneFactory::build(Scene& scene, Gallery* gallery, AudioEngine* audio) {
    MediaMessage::build(scene);
    RecordingIndicator& indicator = RecordingIndicator::build(scene);
    // With no gallery this stays null, and PickImageFromGallery() then opens nothing.
    ImagePicker* picker = gallery ? &ImagePicker::build(scene, *gallery) : nullptr;

    GameObject* camera = scene.find("Main Camera");
    GameObject* settingsObject = scene.find("Settings");
    auto& recorder = scene.createObject("Recorder").addComponent<Recorder>();
    recorder.listener = audio;
    recorder.gallery = gallery;
    recorder.indicator = &indicator;
    // When null, the recorder's chooseFormat() does not ask for full HD.
    recorder.Settings = settingsObject ? settingsObject->getComponent<NavierStokesSettings>() : nullptr;
    // Without a camera the recorder exists, but neither button below is wired.
    if (!camera) return;
    auto& shots = camera->addComponent<ScreenshotTaker>();
    shots.gallery = gallery;
    auto& pick = camera->addComponent<PickImage>();
    pick.gallery = gallery;
    pick.picker = picker;

    // The menu's on-screen buttons leave their clicks to the scene.
    if (GameObject* button = scene.find("ScreenshotBtn"))
        if (auto* control = button->getComponent<Button>()) control->onClick = [&shots] { shots.takeScreenshot(); };
    if (GameObject* button = scene.find(Recorder::buttonName)) {
        // Recorder::button() looks this component up by the same object name to start and stop the
        // blinking.
        button->addComponent<Blinking>();
        // One handler serves both ways: StartRecording() during a recording stops it.
        if (auto* control = button->getComponent<Button>()) control->onClick = [&recorder] { recorder.StartRecording(); };
    }
}
