// The desktop's MP4 encoder (H.264 + AAC), one per recording, fed by the camera and audio feeds with
// stamps of one RecordingClock. Pictures go on a fixed frame grid by stamp: the first of a frame
// wins, later ones are dropped, empty frames repeat the last picture. Its own encoder thread owns
// the Mp4Writer and the converters and does all encoding and writing. The desktop's VideoRecorder
// (VideoRecorderDesktop.cpp) drives it; the web build has none of this.
//
// Thread rules: construction, addFrame(), spareBuffer(), attachAudio(), finish() and destruction on
// one thread (the main thread); pushAudio() only from the audio callback thread, lock-free and
// without allocation; failed(), error() and the future from any thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/RecordingFormat.h"
#include "platform/media/RecordingResult.h"
#include "platform/media/SampleRing.h"
#include "platform/media/VideoFrameConverter.h"

class AudioFrameConverter;
class Mp4Writer;

class Mp4Recorder {
public:
    // Opens the file at once (it must not exist yet) and starts the encoder thread. A failure to
    // open is reported through failed()/error() and by finish(); nothing is left on disk.
    Mp4Recorder(const RecordingFormat& format, std::filesystem::path path);
    ~Mp4Recorder();  // finishes the file if finish() was not called, and waits for it
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    // A fresh path in the temporary folder for a recording ("Vortelle <pid>-<n>.mp4").
    static std::filesystem::path temporaryPath();

    const RecordingFormat& format() const { return recording; }
    bool failed() const { return hasFailed.load(); }
    std::string error() const;

    // Queues one RGBA picture (4 bytes a pixel, rows packed) taken at `seconds` on the recording
    // clock. Any size: it is scaled to the recording's. False when it was not taken (slot already
    // filled, encoder too far behind, finishing or failed).
    bool addFrame(std::vector<std::uint8_t>&& rgba, int width, int height, RowOrder order, double seconds);
    // A pixel buffer that the encoder is done with, to refill without a new allocation (may be empty).
    std::vector<std::uint8_t> spareBuffer();

    // Declares the sound that pushAudio() will deliver; call once, before the first pushAudio().
    void attachAudio(int sampleRate, int channels);
    // Interleaved float samples; `seconds` is the recording clock when the callback ran. The first
    // call sets where the sound starts on the timeline. Audio thread only.
    void pushAudio(const float* interleaved, int frames, double seconds);

    // Ends the recording: what was queued is encoded, picture and sound are made equally long and
    // the file is completed on the encoder thread (the result's outcome is then `saved`, at `path`).
    // Poll the future; repeated calls give the same one.
    std::shared_future<RecordingResult> finish();

    // Pictures waiting for the encoder; at queueLimit new ones are dropped (the encoder is behind).
    static constexpr std::size_t queueLimit = 6;
    std::size_t framesQueued() const;

    // Counters for the benchmark (any thread).
    std::int64_t framesEncoded() const { return encodedFrames.load(); }
    std::int64_t framesDropped() const { return droppedFrames.load(); }

private:
    struct QueuedFrame {
        std::vector<std::uint8_t> pixels;
        int width, height;
        RowOrder order;
        double seconds;
    };

    void run();
    bool waitForWork(std::deque<QueuedFrame>& frames);
    void place(QueuedFrame& frame);
    void encodePicture(std::int64_t slot);
    void drainAudio();
    void startAudio();
    void completeFile();
    void fail(const std::string& message);
    void recycle(std::vector<std::uint8_t>&& buffer);

    RecordingFormat recording;
    std::filesystem::path file;
    std::unique_ptr<Mp4Writer> writer;
    std::unique_ptr<VideoFrameConverter> pictures;  // encoder thread
    std::unique_ptr<AudioFrameConverter> sound;     // encoder thread, made once sound starts
    std::int64_t lastSlot = -1;                     // encoder thread: newest filled grid slot

    mutable std::mutex lock;  // guards the fields below up to `finishing`
    std::condition_variable wake;
    std::deque<QueuedFrame> queue;
    std::vector<std::vector<std::uint8_t>> spares;
    bool finishing = false;
    std::string failure;
    std::int64_t lastQueuedSlot = -1;  // main thread: newest slot handed over

    // Sound: set up by attachAudio() before the audio thread starts pushing.
    std::unique_ptr<SampleRing> ring;
    int audioRate = 0, audioChannels = 0;
    std::atomic<bool> audioAttached{false};
    std::atomic<bool> audioStarted{false};
    std::atomic<double> audioStart{0};           // recording-clock seconds of the first sample
    std::atomic<std::int64_t> audioOverflow{0};  // input frames the ring had no room for
    std::vector<float> drainBuffer;              // encoder thread

    std::atomic<bool> hasFailed{false};
    std::atomic<std::int64_t> encodedFrames{0}, droppedFrames{0};
    std::promise<RecordingResult> promise;
    std::shared_future<RecordingResult> result;
    std::thread encoder;
};
