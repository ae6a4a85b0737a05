/*
 * Looks up the target component by object name at every key press or drop, keeping no pointers
 * between calls, and offers the event to the picker first.
 */
#include "media/MediaShortcuts.h"

#include "media/ImagePicker.h"
#include "media/PickImage.h"
#include "media/Recorder.h"
#include "media/ScreenshotTaker.h"
#include "platform/engine/Host.h"

namespace {
template <class T>
T* findComponent(const char* objectName) {
    GameObject* object = Host::exists() ? Host::current().find(objectName) : nullptr;
    return object ? object->getComponent<T>() : nullptr;
}
}  // namespace

bool MediaShortcuts::pressKey(const std::string& name) {
    // A key the picker accepts ends here; one it declines goes on to the names below.
    if (auto* picker = findComponent<ImagePicker>(ImagePicker::objectName); picker && picker->pressKey(name)) return true;
    if (name == "F12") {
        if (auto* shots = findComponent<ScreenshotTaker>("Main Camera")) shots->takeScreenshot();
    } else if (name == "F10") {
        if (auto* recorder = findComponent<Recorder>("Recorder")) recorder->StartRecording();
    } else if (name == "F9") {
        if (auto* pick = findComponent<PickImage>("Main Camera")) pick->PickImageFromGallery();
    } else {
        return false;
    }
    // Reached for F12, F10 and F9 even when their component was not found: the key still counts as
    // handled.
    return true;
}

void MediaShortcuts::dropFile(const std::string& path) {
    if (auto* picker = findComponent<ImagePicker>(ImagePicker::objectName); picker && picker->isOpen()) {
        picker->choose(path);
        return;
    }
    if (auto* pick = findComponent<PickImage>("Main Camera")) pick->onImagePicked(path);
}
