// The browser's recorder: the page's MediaRecorder films a copy of the canvas that the frame makes
// while the canvas holds the view without the interface (viewDrawn(), at most the format's frame
// rate by the app's clock) and records the app's own sound (SDL's Web Audio output, tapped beside the
// speakers; never the microphone) at the format's bit rates, as MP4 where the browser can write it
// and WebM otherwise. The video has the canvas's size at the start, so the screen's own proportions
// and no stretching, whatever the format's width and height say. finish() stops it; the page hands the
// file to the user (share sheet or download) and then answers the recording's request (PageRequest),
// on the page's thread: a note should the browser's recorder fail meanwhile, the last answer once
// the file is handed over or lost. No picture or sound passes through the app. The page's half is
// platform/web/library_recording.js.
#include <emscripten.h>

#include <chrono>

#include "platform/media/VideoRecorder.h"
#include "platform/sys/Log.h"
#include "platform/sys/PageRequest.h"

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

private:
    // What the page says of the recording while this recorder lives.
    void heard(const PageAnswer& page);
    void fail(const std::string& why);
    void answer(RecordingResult video);

    RecordingFormat recording;
    std::filesystem::path file;
    int id = 0;  // the page's session (its request's id); 0 once the page has no session for it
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
    // The request does not own the recorder: the recorder forgets it when it goes.
    id = PageRequest::open<VideoRecorderWeb>(std::shared_ptr<VideoRecorderWeb>(std::shared_ptr<void>(), this),
                                             [](VideoRecorderWeb& recorder, const PageAnswer& page) { recorder.heard(page); });
    char why[256] = {};
    if (!vortelle_recording_start(id, file.stem().c_str(), recording.frameRate,
                                  static_cast<double>(recording.videoBitRate),
                                  static_cast<double>(recording.audioBitRate), why, sizeof why)) {
        PageRequest::forget(id);
        id = 0;
        fail(why);
        answer({Handover::failed, file, why, 0});
    }
}

// A session stopped by the recorder's destruction still finishes on the page and hands its file
// over; the app, having moved on, no longer hears of it.
VideoRecorderWeb::~VideoRecorderWeb() {
    if (!id) return;
    PageRequest::forget(id);
    if (!finishing) vortelle_recording_stop(id);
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

// A note: the browser's recorder failed while recording. The last answer: "shared", "downloaded"
// or "cancelled" with the file's name; "empty" when the page filmed no picture, so nothing was handed
// over; "failed" with why.
void VideoRecorderWeb::heard(const PageAnswer& page) {
    if (!page.last) {
        if (page.failed()) fail(page.why);
        return;
    }
    const bool empty = page.word == "empty";
    const Handover outcome = empty ? Handover::failed : page.handover();
    const std::string why = !page.why.empty() ? page.why : "the browser could not hand the video over";
    RecordingResult video{outcome, file.parent_path() / page.name, outcome == Handover::failed ? why : "", page.number,
                          empty};
    if (empty) Log::write("The recording had no picture yet; nothing was kept");
    else if (outcome == Handover::failed) fail(why);
    else Log::write(std::string("Video recording handed over (") + handoverWord(outcome) + "): " + page.name);
    answer(std::move(video));
}
}  // namespace

std::unique_ptr<VideoRecorder> VideoRecorder::start(const RecordingFormat& format, std::filesystem::path path,
                                                    AudioEngine*) {
    return std::make_unique<VideoRecorderWeb>(format, std::move(path));
}

std::filesystem::path VideoRecorder::temporaryPath() { return "/tmp/Vortelle.mp4"; }
