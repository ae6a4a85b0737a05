// The browser's recorder: the page's MediaRecorder films a copy of the canvas that the frame makes
// while the canvas holds the view without the interface (viewDrawn(), at most the format's frame
// rate by the app's clock) and records the app's own sound (SDL's Web Audio output, tapped beside the
// speakers; never the microphone) at the format's bit rates, as MP4 where the browser can write it
// and WebM otherwise. The video has the canvas's size at the start, so the screen's own proportions
// and no stretching, whatever the format's width and height say. finish() stops it; the page hands the
// file to the user (share sheet or download) and then answers the future, on the page's thread.
// No picture or sound passes through the app. The page's half is platform/web/library_recording.js.
#include <emscripten.h>

#include <chrono>
#include <map>

#include "platform/media/VideoRecorder.h"
#include "platform/sys/Log.h"

extern "C" {
// library_recording.js. start: true, or false with the reason in `error`.
bool vortelle_recording_start(int id, const char* name, int frameRate, double videoBits, double audioBits,
                              char* error, int errorSize);
void vortelle_recording_stop(int id);
// Copies the canvas, as it is now, into the recording's video.
void vortelle_recording_film(int id);
}

namespace {
class VideoRecorderWeb final : public VideoRecorder {
public:
    VideoRecorderWeb(const RecordingFormat& format, std::filesystem::path path);
    ~VideoRecorderWeb() override;

    const RecordingFormat& format() const override { return recording; }
    bool failed() const override { return hasFailed; }
    std::string error() const override { return failure; }
    void viewDrawn(double engineSeconds, const ViewRenderer&) override;
    std::shared_future<RecordingResult> finish() override;
    // The page finishes and hands the file over by itself once the recorder is gone.
    std::optional<RecordingResult> finishBeforeExit() override { return std::nullopt; }

    // The page's answers, by session id.
    static void pageFailed(int id, const std::string& why);
    static void pageFinished(int id, Handover outcome, bool empty, const std::string& name, const std::string& why,
                             double seconds);

private:
    // Page sessions by id, and the recorder each belongs to while it lives. An id outlives its
    // recorder: a recording stopped by the recorder's destruction still finishes on the page.
    static std::map<int, VideoRecorderWeb*>& live() {
        static std::map<int, VideoRecorderWeb*> recorders;
        return recorders;
    }
    static inline int lastId = 0;

    void fail(const std::string& why);
    void answer(RecordingResult video);

    RecordingFormat recording;
    std::filesystem::path file;
    int id = 0;  // the page's session; 0 once it is not live
    bool finishing = false;
    bool hasFailed = false;
    std::string failure;
    std::int64_t lastFilmedSlot = -1;
    std::promise<RecordingResult> promise;
    std::shared_future<RecordingResult> result;
};

VideoRecorderWeb::VideoRecorderWeb(const RecordingFormat& format, std::filesystem::path path)
    : recording(format), file(std::move(path)) {
    result = promise.get_future().share();
    id = ++lastId;
    live()[id] = this;
    char why[256] = {};
    if (!vortelle_recording_start(id, file.stem().c_str(), recording.frameRate,
                                  static_cast<double>(recording.videoBitRate),
                                  static_cast<double>(recording.audioBitRate), why, sizeof why)) {
        live().erase(id);
        id = 0;
        fail(why);
        answer({Handover::failed, file, why, 0});
    }
}

VideoRecorderWeb::~VideoRecorderWeb() {
    if (!id) return;
    live().erase(id);
    if (!finishing) vortelle_recording_stop(id);  // the page still finishes and hands the file over
}

void VideoRecorderWeb::viewDrawn(double engineSeconds, const ViewRenderer&) {
    if (!id || finishing || hasFailed) return;
    const auto slot = recording.frameSlot(engineSeconds);
    if (slot <= lastFilmedSlot) return;
    lastFilmedSlot = slot;
    vortelle_recording_film(id);
}

std::shared_future<RecordingResult> VideoRecorderWeb::finish() {
    if (finishing) return result;
    finishing = true;
    // A recording the page never started has its answer already.
    if (id) vortelle_recording_stop(id);
    return result;
}

void VideoRecorderWeb::fail(const std::string& why) {
    if (hasFailed) return;
    failure = why;
    hasFailed = true;
    Log::write("Video recording failed: " + why);
}

void VideoRecorderWeb::answer(RecordingResult video) {
    if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    promise.set_value(std::move(video));
}

void VideoRecorderWeb::pageFailed(int id, const std::string& why) {
    auto found = live().find(id);
    if (found != live().end()) found->second->fail(why);
}

void VideoRecorderWeb::pageFinished(int id, Handover outcome, bool empty, const std::string& name,
                                    const std::string& why, double seconds) {
    auto found = live().find(id);
    if (found == live().end()) return;  // the app has moved on; the page has delivered what it could
    VideoRecorderWeb& recorder = *found->second;
    RecordingResult video{outcome, recorder.file.parent_path() / name, outcome == Handover::failed ? why : "", seconds, empty};
    if (empty) Log::write("The recording had no picture yet; nothing was kept");
    else if (outcome == Handover::failed) recorder.fail(why);
    else Log::write(std::string("Video recording handed over (") + handoverWord(outcome) + "): " + name);
    recorder.answer(std::move(video));
}
}  // namespace

// The page reports a recorder error while the recording runs.
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_recording_failed(int id, const char* why) {
    VideoRecorderWeb::pageFailed(id, why ? why : "");
}

// The page is done with a recording: handed over as `name` ("shared", "downloaded", "cancelled"),
// or not (`ok` 0, `why` says why).
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_recording_finished(int id, int ok, const char* name,
                                                                 const char* handedOver, const char* why,
                                                                 double seconds) {
    const std::string how = handedOver ? handedOver : "";
    const Handover outcome = ok ? handoverNamed(how) : Handover::failed;
    const std::string reason = why && *why ? why : "the browser could not hand the video over";
    // "empty": the page filmed no picture, so nothing was handed over.
    VideoRecorderWeb::pageFinished(id, outcome, !ok && how == "empty", name ? name : "", reason, seconds);
}

std::unique_ptr<VideoRecorder> VideoRecorder::start(const RecordingFormat& format, std::filesystem::path path,
                                                    AudioEngine*) {
    return std::make_unique<VideoRecorderWeb>(format, std::move(path));
}

std::filesystem::path VideoRecorder::temporaryPath() { return "/tmp/Vortelle.mp4"; }
