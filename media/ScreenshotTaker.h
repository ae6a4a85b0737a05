// The screenshot routine: saves the fluid as the main camera shows it, without the interface, into
// the gallery's album "Vortelle", named by the date and time it was taken as the videos are
// ("Vortelle 2026-05-17 14-03-09.png"). The screenshot button, the menu and the F12 key
// call takeScreenshot(); each press runs its own routine on this component. Owns the shared save
// completion; the shot itself lives only during its save step. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/media/Bitmap.h"

class Gallery;

class ScreenshotTaker : public Component {
public:
    static constexpr const char* album = "Vortelle";
    // The file name for a shot taken at that moment (seconds since the epoch, local time).
    static std::string shotName(std::int64_t secondsSinceEpoch);

    Gallery* gallery = nullptr;  // set by the scene; no gallery: a shot is refused with a message

    void takeScreenshot();
    Routine TakeScreenshotAndSave();

    // Called once the gallery has written the file (or failed): logs "Media save result: ".
    using SaveCompletion = std::function<void(bool success, const std::string& path)>;

private:
    static Bitmap shoot();
    const SaveCompletion& saveCompletion();
    SaveCompletion completion;  // made on the first shot, reused by later ones
};
