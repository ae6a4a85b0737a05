// The browser has no FFmpeg, so recording is not there yet: every recording fails at once with one
// clear reason, and the recorder's callers take the same failure path as a desktop recording that
// could not open its file. A browser recorder (MediaRecorder on the canvas and the sound) takes
// this file's place.
#include "platform/media/AudioFrameConverter.h"
#include "platform/media/Mp4Writer.h"
#include "platform/media/VideoFrameConverter.h"
#include "platform/media/VideoRecorder.h"
#include "platform/sys/Log.h"

// The FFmpeg pieces are never made here; the recorder's members still need their destructors.
Mp4Writer::~Mp4Writer() = default;
VideoFrameConverter::~VideoFrameConverter() = default;
AudioFrameConverter::~AudioFrameConverter() = default;

VideoRecorder::VideoRecorder(const RecordingFormat& format, std::filesystem::path path)
    : recording(format), file(std::move(path)) {
    result = promise.get_future().share();
    fail("Recording is not available in the browser yet");
}

VideoRecorder::~VideoRecorder() = default;

std::filesystem::path VideoRecorder::temporaryPath() { return "/tmp/Vortelle.mp4"; }

std::string VideoRecorder::error() const { return failure; }

bool VideoRecorder::addFrame(std::vector<std::uint8_t>&&, int, int, RowOrder, double) { return false; }
std::vector<std::uint8_t> VideoRecorder::spareBuffer() { return {}; }
std::size_t VideoRecorder::framesQueued() const { return 0; }
void VideoRecorder::attachAudio(int, int) {}
void VideoRecorder::pushAudio(const float*, int, double) {}
std::shared_future<RecordingResult> VideoRecorder::finish() { return result; }

void VideoRecorder::fail(const std::string& message) {
    failure = message;
    hasFailed = true;
    Log::write("Video recording failed: " + message);
    promise.set_value({false, file, message, 0});
}
