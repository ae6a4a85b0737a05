#include "media/Recorder.h"

#include <exception>
#include <filesystem>

#include "media/Blinking.h"
#include "media/CaptureTarget.h"
#include "media/MediaMessage.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Host.h"
#include "platform/gpu/Screen.h"
#include "platform/media/AudioFeed.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/Gallery.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/VideoRecorder.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"

namespace {
constexpr int recordedChannels = 2;

void removeFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
}
}  // namespace

Recorder::Recorder() = default;

Recorder::~Recorder() {
    // The app is closing: stop here so the file is complete and in the gallery, not left half written.
    disposeFeeds();
    if (recorder) saveNow();
}

void Recorder::start() {
    isRecording = false;
    isStopping = false;
}

void Recorder::StartRecording() {
    if (isRecording) {
        if (isStopping) return;  // a stop is already under way
        isStopping = true;
        startRoutine(StopRecording());
        if (Blinking* blinking = button()) blinking->stopBlink();
        return;
    }
    isRecording = true;
    if (Blinking* blinking = button()) blinking->startBlink();
    if (!beginRecording()) {
        disposeFeeds();
        recorder.reset();  // waits for the encoder; a failed recording removes its own file
        finishRecording("The recording could not be started");
    }
}

RecordingFormat Recorder::chooseFormat() const {
    const auto* quality = Settings ? Settings->listValue("Others", "Record quality") : nullptr;
    const bool fullHd = quality && quality->is_number() && *quality == 1080;  // the text "1080" does not count
    RecordingFormat format = RecordingFormat::forScreen(Screen::width(), Screen::height(), fullHd,
                                                        listener ? listener->sampleRate() : 48000);
    format.channels = recordedChannels;  // rates, bit rate and keyframes: the format's defaults
    return format;
}

bool Recorder::beginRecording() {
    clock = std::make_unique<RecordingClock>();
    const RecordingFormat format = chooseFormat();
    recorder = std::make_unique<VideoRecorder>(format, VideoRecorder::temporaryPath());
    if (recorder->failed()) return false;
    try {
        view = std::make_unique<CaptureTarget>(format.width, format.height);
    } catch (const std::exception& error) {
        Log::write(std::string("Recording failed: ") + error.what());
        return false;
    }
    lastFrameSlot = -1;
    cameraInput = std::make_unique<CameraFeed>(*recorder, *clock);
    audioInput = std::make_unique<AudioFeed>(*recorder, *clock, format.sampleRate, recordedChannels);
    if (listener) {
        const int rate = format.sampleRate;
        // Audio thread: only blocks of the format the feed was made for go in (no allocation, no lock).
        listener->setCaptureTap([feed = audioInput.get(), rate](const float* samples, int frames, int channels,
                                                                int sampleRate) {
            if (channels == recordedChannels && sampleRate == rate) feed->push(samples, frames);
        });
    }
    Log::write("Recording started: " + std::to_string(format.width) + " x " + std::to_string(format.height));
    return true;
}

void Recorder::onRenderImage() {
    if (!cameraInput || !view) return;
    // Frames the video grid has no slot for are not rendered at all.
    const auto slot = recorder->format().frameSlot(clock->seconds());
    if (slot <= lastFrameSlot) return;
    if (!view->renderView()) return;
    cameraInput->capture(view->framebuffer(), view->width(), view->height());
    lastFrameSlot = slot;
}

Routine Recorder::StopRecording() {
    disposeFeeds();
    auto finished = recorder->finish();
    // Named awaiters: GCC 12 mishandles lambda temporaries inside a co_await expression.
    WaitUntil written{[finished] { return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await written;
    const RecordingResult video = finished.get();
    recorder.reset();
    if (!video.success) {  // VideoRecorder has removed what it wrote
        finishRecording("The recording could not be finished: " + video.error);
        co_return;
    }
    if (!gallery) {
        removeFile(video.path);
        finishRecording("The recording could not be saved: no gallery");
        co_return;
    }
    GallerySave save = gallery->saveMedia(video.path);
    WaitUntil stored{[save] { return save.done(); }};
    co_await stored;
    const GallerySaveResult saved = save.result.get();
    if (!saved.success) removeFile(video.path);
    finishRecording(saved.success ? "Saved to " + saved.path.string()
                                  : "The recording could not be saved: " + saved.error);
}

void Recorder::disposeFeeds() {
    if (listener && audioInput) listener->clearCaptureTap();  // the tap stops before its feed goes
    cameraInput.reset();
    audioInput.reset();
    view.reset();
}

// Back to idle on the main thread, whether the recording was saved or not, so the button works again.
void Recorder::finishRecording(const std::string& message) {
    MediaMessage::show(message);
    isStopping = false;
    isRecording = false;
    if (Blinking* blinking = button()) blinking->stopBlink();
}

// Finishes and saves the running recording synchronously (the app is closing).
void Recorder::saveNow() {
    const RecordingResult video = recorder->finish().get();
    recorder.reset();
    if (!video.success) {
        Log::write("The recording could not be finished: " + video.error);
        return;
    }
    const GallerySaveResult saved = gallery ? gallery->saveMedia(video.path).result.get() : GallerySaveResult{};
    if (saved.success) {
        Log::write("Saved to " + saved.path.string());
    } else {
        removeFile(video.path);
        Log::write("The recording could not be saved: " + saved.error);
    }
}

Blinking* Recorder::button() const {
    GameObject* object = Host::exists() ? Host::current().find(buttonName) : nullptr;
    return object ? object->getComponent<Blinking>() : nullptr;
}
