#include "media/Recorder.h"

#include <exception>
#include <filesystem>

#include "media/Blinking.h"
#include "media/CaptureTarget.h"
#include "media/MediaMessage.h"
#include "media/RecordingIndicator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Host.h"
#include "platform/gpu/Screen.h"
#include "platform/media/AudioFeed.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/Gallery.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/RecordingRecovery.h"
#include "platform/media/VideoRecorder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/LocalDateTime.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"

namespace fs = std::filesystem;

namespace {
constexpr int recordedChannels = 2;
constexpr float keptMessageSeconds = 10;  // long enough to read a path

// The first name of `fileName`'s numbered series ("x.mp4", "x 1.mp4", ...) that `folder` lacks.
fs::path freshPath(const fs::path& folder, const std::string& fileName) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        fs::path candidate = folder / Gallery::numberedName(fileName, n);
        if (!fs::exists(candidate, ec)) return candidate;
    }
}
}  // namespace

Recorder::Recorder() = default;

Recorder::~Recorder() {
    // The app is closing: stop here so the file is complete and in the gallery, not left half written.
    // A browser's recorder cannot be waited for; stopped by its destruction, it hands its file over itself.
    disposeFeeds();
    if (recorder && !VideoRecorder::recordsScreenItself()) saveNow();
}

void Recorder::start() {
    isRecording = false;
    isStopping = false;
    startRoutine(recoverLeftovers());
}

void Recorder::update() {
    if (isRecording && !isStopping && recorder && recorder->failed()) {
        // The recorder gave up on its own (the encoder, the browser's recorder): stop at once and say why.
        isStopping = true;
        startRoutine(StopRecording());
    }
    if (!indicator) return;
    if (!isRecording) {
        if (indicator->shown()) indicator->hide();
    } else if (isStopping || !clock) {
        indicator->showSaving();
    } else {
        indicator->showRecording(clock->seconds());
    }
}

fs::path Recorder::recordingsFolder() {
    if (PreferenceStore* store = PreferenceStore::instance()) return store->dataDir() / "Recordings";
    // A folder of our own: the recovery removes what it cannot play, so never a shared one.
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    return (ec ? fs::path("/tmp") : folder) / "Vortelle Recordings";
}

std::string Recorder::videoName(std::int64_t secondsSinceEpoch) {
    return "Vortelle " + LocalDateTime::fileStamp(secondsSinceEpoch) + ".mp4";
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
        const std::string why = recorder && recorder->failed() ? ": " + recorder->error() : "";
        disposeFeeds();
        recorder.reset();  // waits for the encoder; a failed recording removes its own file
        finishRecording("The recording could not be started" + why);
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
    const fs::path folder = recordingsFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    recorder = std::make_unique<VideoRecorder>(format, freshPath(folder, videoName(LocalDateTime::nowSeconds())));
    if (recorder->failed()) return false;
    if (VideoRecorder::recordsScreenItself()) {
        Log::write("Recording started (the browser films the window)");
        return true;  // nothing to render or feed: the platform takes picture and sound itself
    }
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
    if (video.empty) {  // stopped before its first picture: nothing to deliver, nothing left behind
        finishRecording("The recording was too short to keep");
        co_return;
    }
    if (!video.success) {  // VideoRecorder has removed what it wrote
        finishRecording("The recording could not be finished: " + video.error);
        co_return;
    }
    if (!video.handedOver.empty()) {  // the browser shared or downloaded it: no gallery here
        finishRecording(handedOverMessage(video));
        co_return;
    }
    if (!gallery) {
        finishRecording(savedMessage({false, {}, "no gallery"}, video.path), keptMessageSeconds);
        co_return;
    }
    GallerySave save = gallery->saveMedia(video.path);
    WaitUntil stored{[save] { return save.done(); }};
    co_await stored;
    const GallerySaveResult saved = save.result.get();
    finishRecording(savedMessage(saved, video.path), saved.success ? 0 : keptMessageSeconds);
}

std::string Recorder::savedMessage(const GallerySaveResult& saved, const fs::path& video) {
    if (saved.success) return "Saved to " + saved.path.string();
    return "The video could not be put into the gallery (" + saved.error + "); it is kept at " + video.string();
}

std::string Recorder::handedOverMessage(const RecordingResult& video) {
    const std::string name = video.path.filename().string();
    if (video.handedOver == "shared") return "Shared " + name;
    if (video.handedOver == "cancelled") return "Sharing was cancelled; the video was not kept";
    return "Saved " + name + " to downloads";
}

// Recordings a crash cut short (cut to their whole fragments) and videos the gallery refused
// before: put into the gallery now, or removed when not one picture survived. Runs once at start.
Routine Recorder::recoverLeftovers() {
    std::error_code ec;
    RecordingRecovery::removeStaleTemporaryFiles(fs::temp_directory_path(ec));
    for (const auto& leftover : RecordingRecovery::collect(recordingsFolder())) {
        if (!leftover.playable) {
            fs::remove(leftover.file, ec);
            Log::write("Removed an unplayable recording " + leftover.file.string());
            continue;
        }
        if (!gallery) continue;
        GallerySave save = gallery->saveMedia(leftover.file);
        WaitUntil stored{[save] { return save.done(); }};
        co_await stored;
        const GallerySaveResult saved = save.result.get();
        std::string message;
        if (leftover.finished) message = "A recording kept from before: " + savedMessage(saved, leftover.file);
        else if (saved.success) message = "A recording that was cut short was kept: " + saved.path.filename().string();
        else message = "A recording that was cut short: " + savedMessage(saved, leftover.file);
        MediaMessage::show(message, keptMessageSeconds);
    }
}

void Recorder::disposeFeeds() {
    if (listener && audioInput) listener->clearCaptureTap();  // the tap stops before its feed goes
    cameraInput.reset();
    audioInput.reset();
    view.reset();
}

// Back to idle on the main thread, whether the recording was saved or not, so the button works again.
void Recorder::finishRecording(const std::string& message, float seconds) {
    if (seconds > 0) MediaMessage::show(message, seconds);
    else MediaMessage::show(message);
    isStopping = false;
    isRecording = false;
    if (Blinking* blinking = button()) blinking->stopBlink();
}

// Finishes and saves the running recording synchronously (the app is closing).
void Recorder::saveNow() {
    const RecordingResult video = recorder->finish().get();
    recorder.reset();
    if (video.empty) return;  // nothing was filmed, nothing to keep
    if (!video.success) {
        Log::write("The recording could not be finished: " + video.error);
        return;
    }
    const GallerySaveResult saved =
        gallery ? gallery->saveMedia(video.path).result.get() : GallerySaveResult{false, {}, "no gallery"};
    Log::write(savedMessage(saved, video.path));
}

Blinking* Recorder::button() const {
    GameObject* object = Host::exists() ? Host::current().find(buttonName) : nullptr;
    return object ? object->getComponent<Blinking>() : nullptr;
}
