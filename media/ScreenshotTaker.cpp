/*
 * Turns a press into a saved picture: takeScreenshot() starts a routine that waits for the frame
 * to end, renders the view again at the screen's size, hands the pixels to the gallery and then
 * waits until the save is done. The outcome is logged through the shared completion and shown to
 * the user. When the view cannot be rendered, an empty bitmap still goes to the gallery, and the
 * gallery's answer decides the message.
 */
#include "media/ScreenshotTaker.h"

#include <exception>
#include <memory>

#include "media/CaptureTarget.h"
#include "media/MediaMessage.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Screen.h"
#include "platform/media/Gallery.h"
#include "platform/sys/LocalDateTime.h"
#include "platform/sys/Log.h"

void ScreenshotTaker::takeScreenshot() { startRoutine(TakeScreenshotAndSave()); }

Routine ScreenshotTaker::TakeScreenshotAndSave() {
    co_await EndOfFrame{};
    if (!gallery) {
        MediaMessage::show("The screenshot could not be saved: no gallery");
        co_return;
    }
    RenderTarget* remembered = RenderTarget::active();
    RenderTarget::setActive(nullptr);
    GallerySave save = gallery->saveImage(shoot(), album, shotName(LocalDateTime::nowSeconds()));
    Log::write("Permission result: " + permissionName(save.permission));
    // Put back before the next co_await, so that nothing running while this routine waits finds
    // the target changed by it.
    RenderTarget::setActive(remembered);
    // A named awaiter: GCC 12 mishandles lambda temporaries inside a co_await expression.
    WaitUntil saved{[save] { return save.done(); }};
    co_await saved;
    // Read after the wait, when done() has reported the save finished.
    const GallerySaveResult result = save.result.get();
    saveCompletion()(result.success(), result.path.string());
    if (result.success()) MediaMessage::show("Saved to " + result.path.string());
    else MediaMessage::show("The screenshot could not be saved: " + result.error);
}

std::string ScreenshotTaker::shotName(std::int64_t secondsSinceEpoch) {
    return "Vortelle " + LocalDateTime::fileStamp(secondsSinceEpoch) + ".png";
}

// The fluid at the screen's size, rendered once more without the interface; empty when it cannot be.
Bitmap ScreenshotTaker::shoot() {
    try {
        CaptureTarget target(Screen::width(), Screen::height());
        if (target.renderView()) return target.readRgb();
    } catch (const std::exception& error) {
        Log::write(std::string("Screenshot failed: ") + error.what());
    }
    return {};
}

const ScreenshotTaker::SaveCompletion& ScreenshotTaker::saveCompletion() {
    if (!completion)
        completion = [](bool success, const std::string& path) {
            Log::write(std::string("Media save result: ") + (success ? "True" : "False") + " " + path);
        };
    return completion;
}
