#include "media/Recorder.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "media/Blinking.h"
#include "media/CaptureTarget.h"
#include "media/MediaMessage.h"
#include "media/RecordingIndicator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Host.h"
#include "platform/gpu/Screen.h"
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
    if (recorder) saveNow();
    view.reset();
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
    if (!beginRecording()) abandon(recorder && recorder->failed() ? recorder->error() : "");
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
    recorder = VideoRecorder::start(format, freshPath(folder, videoName(LocalDateTime::nowSeconds())), listener);
    if (recorder->failed()) return false;
    Log::write("Recording started: " + std::to_string(format.width) + " x " + std::to_string(format.height));
    return true;
}

void Recorder::onPostRender() {
    if (!recorder || isStopping) return;
    try {
        recorder->viewDrawn(Host::current().time().time, [this](int width, int height) -> unsigned {
            if (!view || view->width() != width || view->height() != height)
                view = std::make_unique<CaptureTarget>(width, height);
            return view->renderView() ? view->framebuffer() : 0;
        });
    } catch (const std::exception& error) {
        Log::write(std::string("Recording failed: ") + error.what());
        abandon(error.what());
    }
}

// Drops a recording that cannot go on (its recorder removes what it wrote) and tells why.
void Recorder::abandon(const std::string& why) {
    recorder.reset();
    view.reset();
    finishRecording("The recording could not be started" + (why.empty() ? std::string() : ": " + why));
}

Routine Recorder::StopRecording() {
    auto finished = recorder->finish();
    // Named awaiters: GCC 12 mishandles lambda temporaries inside a co_await expression.
    WaitUntil written{[finished] { return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await written;
    const RecordingResult video = finished.get();
    recorder.reset();
    view.reset();
    if (video.empty) {  // stopped before its first picture: nothing to deliver, nothing left behind
        finishRecording("The recording was too short to keep");
        co_return;
    }
    if (video.outcome == Handover::failed) {  // the recorder has removed what it wrote
        finishRecording("The recording could not be finished: " + video.error);
        co_return;
    }
    if (video.outcome != Handover::saved) {  // the platform shared or downloaded it: no gallery here
        finishRecording(handedOverMessage(video));
        co_return;
    }
    if (!gallery) {
        finishRecording(savedMessage({Handover::failed, {}, "no gallery"}, video.path), keptMessageSeconds);
        co_return;
    }
    GallerySave save = gallery->saveMedia(video.path);
    WaitUntil stored{[save] { return save.done(); }};
    co_await stored;
    const GallerySaveResult saved = save.result.get();
    finishRecording(savedMessage(saved, video.path), saved.success() ? 0 : keptMessageSeconds);
}

std::string Recorder::savedMessage(const GallerySaveResult& saved, const fs::path& video) {
    if (saved.success()) return "Saved to " + saved.path.string();
    return "The video could not be put into the gallery (" + saved.error + "); it is kept at " + video.string();
}

std::string Recorder::handedOverMessage(const RecordingResult& video) {
    const std::string name = video.path.filename().string();
    if (video.outcome == Handover::shared) return "Shared " + name;
    if (video.outcome == Handover::cancelled) return "Sharing was cancelled; the video was not kept";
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
        else if (saved.success()) message = "A recording that was cut short was kept: " + saved.path.filename().string();
        else message = "A recording that was cut short: " + savedMessage(saved, leftover.file);
        MediaMessage::show(message, keptMessageSeconds);
    }
}

// Back to idle on the main thread, whether the recording was saved or not, so the button works again.
void Recorder::finishRecording(const std::string& message, float seconds) {
    if (seconds > 0) MediaMessage::show(message, seconds);
    else MediaMessage::show(message);
    isStopping = false;
    isRecording = false;
    if (Blinking* blinking = button()) blinking->stopBlink();
}

// Finishes and saves the running recording synchronously (the app is closing), where the platform
// lets it be waited for; a browser hands its file over by itself once the recorder is gone.
void Recorder::saveNow() {
    const std::optional<RecordingResult> finished = recorder->finishBeforeExit();
    recorder.reset();
    if (!finished) return;
    const RecordingResult& video = *finished;
    if (video.empty) return;  // nothing was filmed, nothing to keep
    if (video.outcome != Handover::saved) {
        Log::write("The recording could not be finished: " + video.error);
        return;
    }
    const GallerySaveResult saved =
        gallery ? gallery->saveMedia(video.path).result.get() : GallerySaveResult{Handover::failed, {}, "no gallery"};
    Log::write(savedMessage(saved, video.path));
}

Blinking* Recorder::button() const {
    GameObject* object = Host::exists() ? Host::current().find(buttonName) : nullptr;
    return object ? object->getComponent<Blinking>() : nullptr;
}
