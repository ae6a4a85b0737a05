// The browser's recorder: the page's MediaRecorder films a copy of the canvas that the frame makes
// while the canvas holds the view without the interface (viewDrawn(), at most the format's frame
// rate by the app's clock) and records the app's own sound (SDL's Web Audio output, tapped beside the
// speakers; never the microphone) at the format's bit rates, as MP4 where the browser can write it
// and WebM otherwise. The video has the canvas's size at the start, so the screen's own proportions
// and no stretching, whatever the format's width and height say. finish() stops it; the page hands the
// file to the user (share sheet or download) and then answers the future, on the page's thread.
// No picture or sound passes through here (recordsScreenItself()): addFrame() and pushAudio() take
// nothing. The page's half is platform/web/library_recording.js.
#include <emscripten.h>

#include <chrono>
#include <map>

#include "platform/media/AudioFrameConverter.h"
#include "platform/media/Mp4Writer.h"
#include "platform/media/VideoFrameConverter.h"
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

// The FFmpeg pieces are never made here; the recorder's members still need their destructors.
Mp4Writer::~Mp4Writer() = default;
VideoFrameConverter::~VideoFrameConverter() = default;
AudioFrameConverter::~AudioFrameConverter() = default;

// Page sessions by id, and the recorder each belongs to while it lives. An id outlives its
// recorder: a recording stopped by the recorder's destruction still finishes on the page.
class VideoRecorderPage {
public:
    static int add(VideoRecorder& recorder) {
        live()[++lastId] = &recorder;
        return lastId;
    }
    static void remove(int id) { live().erase(id); }
    static int idOf(const VideoRecorder& recorder) {
        for (const auto& [id, owner] : live())
            if (owner == &recorder) return id;
        return 0;
    }
    static VideoRecorder* find(int id) {
        auto found = live().find(id);
        return found == live().end() ? nullptr : found->second;
    }

    // Each running recording takes the canvas's picture when its video has a new frame due.
    static void filmDue(double engineSeconds) {
        for (const auto& [id, recorder] : live()) {
            if (recorder->finishing || recorder->hasFailed) continue;
            const auto slot = recorder->recording.frameSlot(engineSeconds);
            if (slot <= recorder->lastQueuedSlot) continue;
            recorder->lastQueuedSlot = slot;
            vortelle_recording_film(id);
        }
    }

    static void failed(VideoRecorder& recorder, const std::string& why) {
        if (recorder.hasFailed) return;
        recorder.failure = why;
        recorder.hasFailed = true;
        Log::write("Video recording failed: " + why);
    }
    static void finished(VideoRecorder& recorder, bool handed, const std::string& name, const std::string& how,
                         const std::string& why, double seconds) {
        RecordingResult video;
        video.success = handed;
        video.path = recorder.file.parent_path() / name;
        video.handedOver = handed ? how : "";
        video.error = handed ? "" : why;
        video.seconds = seconds;
        video.empty = !handed && how == "empty";  // the page filmed no picture: nothing was handed over
        if (video.success) Log::write("Video recording handed over (" + how + "): " + name);
        else if (video.empty) Log::write("The recording had no picture yet; nothing was kept");
        else failed(recorder, video.error);
        answer(recorder, std::move(video));
    }
    static void answer(VideoRecorder& recorder, RecordingResult video) {
        if (recorder.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
        recorder.promise.set_value(std::move(video));
    }

private:
    static std::map<int, VideoRecorder*>& live() {
        static std::map<int, VideoRecorder*> recorders;
        return recorders;
    }
    static inline int lastId = 0;
};

// The page reports a recorder error while the recording runs.
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_recording_failed(int id, const char* why) {
    if (VideoRecorder* recorder = VideoRecorderPage::find(id)) VideoRecorderPage::failed(*recorder, why);
}

// The page is done with a recording: handed over as `name` ("shared", "downloaded", "cancelled"),
// or not (`ok` 0, `why` says why).
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_recording_finished(int id, int ok, const char* name,
                                                                 const char* handedOver, const char* why,
                                                                 double seconds) {
    // No recorder: the app has moved on, and the page has delivered what it could.
    if (VideoRecorder* recorder = VideoRecorderPage::find(id))
        VideoRecorderPage::finished(*recorder, ok != 0, name, handedOver, why, seconds);
}

VideoRecorder::VideoRecorder(const RecordingFormat& format, std::filesystem::path path)
    : recording(format), file(std::move(path)) {
    result = promise.get_future().share();
    const int id = VideoRecorderPage::add(*this);
    char why[256] = {};
    if (!vortelle_recording_start(id, file.stem().c_str(), recording.frameRate,
                                  static_cast<double>(recording.videoBitRate),
                                  static_cast<double>(recording.audioBitRate), why, sizeof why)) {
        VideoRecorderPage::remove(id);
        fail(why);
    }
}

VideoRecorder::~VideoRecorder() {
    const int id = VideoRecorderPage::idOf(*this);
    if (!id) return;
    VideoRecorderPage::remove(id);
    if (!finishing) vortelle_recording_stop(id);  // the page still finishes and hands the file over
}

bool VideoRecorder::recordsScreenItself() { return true; }

void VideoRecorder::viewDrawn(double engineSeconds) { VideoRecorderPage::filmDue(engineSeconds); }

std::filesystem::path VideoRecorder::temporaryPath() { return "/tmp/Vortelle.mp4"; }

std::string VideoRecorder::error() const { return failure; }

bool VideoRecorder::addFrame(std::vector<std::uint8_t>&&, int, int, RowOrder, double) { return false; }
std::vector<std::uint8_t> VideoRecorder::spareBuffer() { return {}; }
std::size_t VideoRecorder::framesQueued() const { return 0; }
void VideoRecorder::attachAudio(int, int) {}
void VideoRecorder::pushAudio(const float*, int, double) {}

std::shared_future<RecordingResult> VideoRecorder::finish() {
    if (finishing) return result;
    finishing = true;
    // A recording the page never started has its answer already.
    if (const int id = VideoRecorderPage::idOf(*this)) vortelle_recording_stop(id);
    return result;
}

void VideoRecorder::fail(const std::string& message) {
    VideoRecorderPage::failed(*this, message);
    VideoRecorderPage::answer(*this, {false, file, message, 0, {}});
}
