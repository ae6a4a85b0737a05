/*
 * Runs a recording as a pipeline: pictures wait in a mutex-guarded queue and sound in a ring, and
 * one thread empties both into the Mp4Writer. run() repeats waitForWork(), place() and
 * drainAudio() until finish() was called and the queue is empty, then completeFile() evens out the
 * two tracks. Both tracks count from time zero, pictures in frame slots and sound in samples, so
 * gaps are filled by repeated pictures or silence. The outcome is delivered once through the
 * promise, by fail() or completeFile().
 */
#include "platform/media/Mp4Recorder.h"

#include <unistd.h>

#include <cmath>

#include "platform/media/AudioFrameConverter.h"
#include "platform/media/Mp4Writer.h"
#include "platform/sys/Log.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

constexpr std::size_t maxSpareBuffers = 4;
constexpr int maxRepeatSeconds = 10;        // longer gaps are left as one long picture, not repeats
constexpr double ringSeconds = 4;           // sound the encoder may fall behind by before it drops

}  // namespace

// The future is taken before the file is opened, because fail() fulfils the promise even when no
// thread was started. The thread starts last, so it finds the writer, the converter and the
// adjusted sample rate in place without a lock.
Mp4Recorder::Mp4Recorder(const RecordingFormat& format, std::filesystem::path path)
    : recording(format), file(std::move(path)) {
    result = promise.get_future().share();
    writer = std::make_unique<Mp4Writer>(recording, file);
    try {
        writer->open();
        pictures = std::make_unique<VideoFrameConverter>(recording.width, recording.height);
    } catch (const std::exception& e) {
        writer->abandon();
        fail(e.what());
        return;
    }
    recording.sampleRate = writer->audioSampleRate();
    encoder = std::thread(&Mp4Recorder::run, this);
}

Mp4Recorder::~Mp4Recorder() {
    finish();
    if (encoder.joinable()) encoder.join();
}

std::filesystem::path Mp4Recorder::temporaryPath() {
    static std::atomic<int> counter{0};
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    for (;;) {
        // The process id keeps running instances apart and the counter keeps recordings of one
        // process apart; the loop steps over files left by an earlier process with the same id.
        auto path = folder / ("Vortelle " + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".mp4");
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

std::string Mp4Recorder::error() const {
    std::lock_guard<std::mutex> guard(lock);
    return failure;
}

// The slot is claimed when the picture is accepted, so after a refusal for a full queue a later
// picture of the same slot can still get in. A refused picture's buffer is offered to the spare
// pool as well.
bool Mp4Recorder::addFrame(std::vector<std::uint8_t>&& rgba, int width, int height, RowOrder order,
                             double seconds) {
    const bool usable = width > 0 && height > 0 && std::isfinite(seconds) && seconds >= 0 &&
                        rgba.size() >= static_cast<std::size_t>(width) * height * 4;
    const auto slot = usable ? recording.frameSlot(seconds) : -1;
    std::unique_lock<std::mutex> guard(lock);
    if (!usable || finishing || hasFailed || slot <= lastQueuedSlot || queue.size() >= queueLimit) {
        ++droppedFrames;
        // recycle() takes the same non-recursive mutex, so calling it with the lock held would
        // deadlock.
        guard.unlock();
        recycle(std::move(rgba));
        return false;
    }
    lastQueuedSlot = slot;
    queue.push_back({std::move(rgba), width, height, order, seconds});
    guard.unlock();
    wake.notify_one();
    return true;
}

std::size_t Mp4Recorder::framesQueued() const {
    std::lock_guard<std::mutex> guard(lock);
    return queue.size();
}

std::vector<std::uint8_t> Mp4Recorder::spareBuffer() {
    std::lock_guard<std::mutex> guard(lock);
    if (spares.empty()) return {};
    auto buffer = std::move(spares.back());
    spares.pop_back();
    return buffer;
}

void Mp4Recorder::recycle(std::vector<std::uint8_t>&& buffer) {
    std::lock_guard<std::mutex> guard(lock);
    if (spares.size() < maxSpareBuffers && buffer.capacity() > 0) spares.push_back(std::move(buffer));
}

void Mp4Recorder::attachAudio(int sampleRate, int channels) {
    if (audioAttached || sampleRate < 1000 || sampleRate > 384000 || channels < 1 || channels > 8) {
        Log::write("Video recording ignores a sound of " + std::to_string(sampleRate) + " Hz, " +
                   std::to_string(channels) + " channels");
        return;
    }
    audioRate = sampleRate;
    audioChannels = channels;
    // The ring is sized in samples, not frames: 48000 Hz stereo gives 4 × 48000 × 2 = 384000.
    ring = std::make_unique<SampleRing>(static_cast<std::size_t>(ringSeconds * sampleRate * channels));
    drainBuffer.resize(static_cast<std::size_t>(4096) * channels);
    // Stored last with release order: a thread that sees the flag set also sees the rate, the
    // channel count and the ring.
    audioAttached.store(true, std::memory_order_release);
}

void Mp4Recorder::pushAudio(const float* interleaved, int frames, double seconds) {
    if (!audioAttached.load(std::memory_order_acquire) || frames <= 0 || !interleaved) return;
    if (!audioStarted.load(std::memory_order_relaxed)) {
        audioStart.store(std::isfinite(seconds) && seconds > 0 ? seconds : 0, std::memory_order_relaxed);
        audioStarted.store(true, std::memory_order_release);
    }
    // Only whole frames go in, so the channels never slip.
    const auto fit = std::min<std::size_t>(frames, ring->freeSpace() / audioChannels);
    // With 1001 samples free and two channels, 500 frames (1000 samples) go in and the rest of the
    // block is counted as lost.
    ring->push(interleaved, fit * audioChannels);
    if (fit < static_cast<std::size_t>(frames)) audioOverflow.fetch_add(frames - fit, std::memory_order_relaxed);
}

std::shared_future<RecordingResult> Mp4Recorder::finish() {
    {
        std::lock_guard<std::mutex> guard(lock);
        finishing = true;
    }
    wake.notify_all();
    return result;
}

void Mp4Recorder::fail(const std::string& message) {
    {
        std::lock_guard<std::mutex> guard(lock);
        failure = message;
    }
    // Set after the message, so whoever sees failed() return true finds the text in error().
    hasFailed = true;
    Log::write("Video recording failed: " + message);
    promise.set_value({Handover::failed, file, message, 0});
}

// The encoder thread: pictures as they come, sound every few milliseconds, then the file's end.
void Mp4Recorder::run() {
    try {
        std::deque<QueuedFrame> batch;
        while (waitForWork(batch)) {
            for (auto& frame : batch) {
                place(frame);
                recycle(std::move(frame.pixels));
            }
            batch.clear();
            drainAudio();
        }
        completeFile();
    } catch (const std::exception& e) {
        // The writer lets go of the file before fail() makes the future ready, so the caller is
        // not told of the end too early.
        writer->abandon();
        fail(e.what());
    }
}

bool Mp4Recorder::waitForWork(std::deque<QueuedFrame>& frames) {
    std::unique_lock<std::mutex> guard(lock);
    // The timeout lets the loop drain sound even when no picture arrives, since pushAudio() never
    // signals.
    wake.wait_for(guard, std::chrono::milliseconds(20), [&] { return !queue.empty() || finishing; });
    // The caller passes an empty deque; anything left in it would be queued again.
    frames.swap(queue);
    return !(finishing && frames.empty());
}

// Fills the grid from the last slot up to this picture. At 30 frames a second maxRepeats is 300:
// after slot 9, a picture for slot 13 repeats the old one at 10 to 12, while one for slot 1000
// repeats it at 10 to 309 and leaves the last repeat showing until 1000.
void Mp4Recorder::place(QueuedFrame& frame) {
    const auto slot = recording.frameSlot(frame.seconds);
    if (slot <= lastSlot) return;
    const std::int64_t maxRepeats = std::int64_t{maxRepeatSeconds} * recording.frameRate;
    // The gap before this picture shows the previous one; a first picture also covers the start.
    for (std::int64_t s = lastSlot + 1; lastSlot >= 0 && s < slot && s - lastSlot <= maxRepeats; ++s) encodePicture(s);
    // Must follow the repeats above, which still encode the previous picture held by the
    // converter.
    pictures->convert(frame.pixels.data(), frame.width, frame.height, frame.order);
    for (std::int64_t s = lastSlot < 0 ? std::max<std::int64_t>(0, slot - maxRepeats) : slot; s <= slot; ++s)
        encodePicture(s);
    lastSlot = slot;
}

void Mp4Recorder::encodePicture(std::int64_t slot) {
    // Timestamps count frame slots, so skipped slots simply lengthen the picture before them.
    pictures->picture()->pts = slot;
    writer->encodeVideo(pictures->picture());
    ++encodedFrames;
}

void Mp4Recorder::startAudio() {
    // The fallbacks serve a recording without attached sound, whose track is then pure silence.
    sound = std::make_unique<AudioFrameConverter>(audioRate ? audioRate : writer->audioSampleRate(),
                                                  audioChannels ? audioChannels : recording.channels,
                                                  writer->audioSampleRate(), recording.channels,
                                                  writer->audioFrameSize());
    // Sound that starts after the picture begins with silence, so both stay on one timeline.
    if (audioStarted.load(std::memory_order_acquire))
        sound->pushSilence(std::llround(audioStart.load(std::memory_order_relaxed) * writer->audioSampleRate()));
}

// Lost input frames are converted to the output rate: 441 lost at 44100 Hz become 480 samples of
// silence at 48000 Hz.
void Mp4Recorder::drainAudio() {
    if (!audioAttached.load(std::memory_order_acquire) || !audioStarted.load(std::memory_order_acquire)) return;
    if (!sound) startAudio();
    while (std::size_t n = ring->pop(drainBuffer.data(), drainBuffer.size()))
        sound->push(drainBuffer.data(), static_cast<int>(n / audioChannels));
    // Sound the ring had to drop is replaced by silence of the same length, which keeps the sync.
    if (auto lost = audioOverflow.exchange(0, std::memory_order_relaxed))
        sound->pushSilence(lost * writer->audioSampleRate() / audioRate);
    while (AVFrame* frame = sound->next()) writer->encodeAudio(frame);
}

void Mp4Recorder::completeFile() {
    // Picks up sound pushed since the last pass of the loop.
    drainAudio();
    if (lastSlot < 0) {  // a video without a picture plays nowhere: not a file worth keeping
        writer->abandon();
        Log::write("The recording had no picture yet; nothing was kept");
        promise.set_value({Handover::failed, file, "no picture was recorded", 0, true});
        return;
    }
    if (!sound) startAudio();
    // Comes before produced() is read, so that samples still in the resampler count towards the
    // sound's length.
    sound->drainResampler();
    // Picture and sound end together: the shorter one is extended (last picture, or silence).
    const int rate = writer->audioSampleRate();
    const double soundEnd = static_cast<double>(sound->produced()) / rate;
    const auto slots = std::max(lastSlot + 1, recording.frameSlot(soundEnd));
    for (std::int64_t s = lastSlot + 1; s < slots; ++s) encodePicture(s);
    lastSlot = slots - 1;
    const auto samples = slots * rate / recording.frameRate;
    // For 90 slots at 30 frames a second and 48000 Hz the target is 144000 samples; sound that
    // stopped at 120000 gets 24000 of silence.
    if (sound->produced() < samples) sound->pushSilence(samples - sound->produced());
    while (AVFrame* frame = sound->next(true)) writer->encodeAudio(frame);
    writer->finish();
    promise.set_value({Handover::saved, file, {}, static_cast<double>(slots) / recording.frameRate});
}
