// The desktop's recorder: the view rendered at the recording's size and read back by the camera
// feed, the mixer's output taken by the audio feed, both stamped by one RecordingClock and encoded
// into the MP4 by an Mp4Recorder on its own thread. The audio tap is cleared before the feeds go,
// so the audio thread never reaches a feed that is gone.
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/media/AudioFeed.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/VideoRecorder.h"

namespace {
class VideoRecorderDesktop final : public VideoRecorder {
public:
    VideoRecorderDesktop(const RecordingFormat& format, std::filesystem::path path, AudioEngine* sound)
        : encoder(format, std::move(path)), sound(sound) {
        if (encoder.failed()) return;
        camera = std::make_unique<CameraFeed>(encoder, clock);
        audio = std::make_unique<AudioFeed>(encoder, clock, format.sampleRate, format.channels);
        if (!sound) return;
        // Audio thread: only blocks of the format the feed was made for go in (no allocation, no lock).
        sound->setCaptureTap([feed = audio.get(), rate = format.sampleRate, channels = format.channels](
                                 const float* samples, int frames, int blockChannels, int blockRate) {
            if (blockChannels == channels && blockRate == rate) feed->push(samples, frames);
        });
    }
    ~VideoRecorderDesktop() override { stopFeeds(); }  // the encoder then completes the file

    const RecordingFormat& format() const override { return encoder.format(); }
    bool failed() const override { return encoder.failed(); }
    std::string error() const override { return encoder.error(); }

    void viewDrawn(double, const ViewRenderer& renderView) override {
        if (!camera) return;
        // Frames the video grid has no slot for are not rendered at all.
        const auto slot = encoder.format().frameSlot(clock.seconds());
        if (slot <= lastFrameSlot) return;
        const unsigned framebuffer = renderView(encoder.format().width, encoder.format().height);
        if (!framebuffer) return;
        camera->capture(framebuffer, encoder.format().width, encoder.format().height);
        lastFrameSlot = slot;
    }

    std::shared_future<RecordingResult> finish() override {
        stopFeeds();
        return encoder.finish();
    }
    std::optional<RecordingResult> finishBeforeExit() override { return finish().get(); }

private:
    void stopFeeds() {
        if (sound && audio) sound->clearCaptureTap();
        camera.reset();  // hands over what is still being read back
        audio.reset();
    }

    RecordingClock clock;
    Mp4Recorder encoder;
    AudioEngine* sound;
    std::unique_ptr<CameraFeed> camera;
    std::unique_ptr<AudioFeed> audio;
    std::int64_t lastFrameSlot = -1;  // video frame of the newest capture
};
}  // namespace

std::unique_ptr<VideoRecorder> VideoRecorder::start(const RecordingFormat& format, std::filesystem::path path,
                                                    AudioEngine* sound) {
    return std::make_unique<VideoRecorderDesktop>(format, std::move(path), sound);
}

std::filesystem::path VideoRecorder::temporaryPath() { return Mp4Recorder::temporaryPath(); }
