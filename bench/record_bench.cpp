// Recording benchmark: how fast the encoder thread turns pictures into H.264 at the two recording
// sizes, what a camera-feed capture costs the main thread on llvmpipe, how long finishing takes,
// and how a real-time recording (60 fps rendering, sound from a callback-sized feed) holds up.
// Prints its figures; not a test.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/media/AudioFeed.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/Mp4Recorder.h"
#include "tests/gpu/GpuTestContext.h"
#include "tests/gpu/media/ColorTarget.h"

namespace {

using Wall = std::chrono::steady_clock;

double since(Wall::time_point start) { return std::chrono::duration<double>(Wall::now() - start).count(); }

// Each channel wraps modulo 256 and moves with index, so pictures with different indexes differ
// over the whole frame. With index 7, red at x = 250 is 250 + 21 = 271, stored as 15.
std::vector<std::uint8_t> picture(int width, int height, int index) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x + index * 3);
            p[1] = static_cast<std::uint8_t>(y - index * 2);
            p[2] = static_cast<std::uint8_t>((x ^ y) + index);
            p[3] = 255;
        }
    return rgba;
}

// Pictures pushed as fast as the encoder takes them: its sustained frame rate.
void encoderThroughput(int width, int height, int frames) {
    RecordingFormat format;
    format.width = width;
    format.height = height;
    auto path = Mp4Recorder::temporaryPath();
    std::vector<std::vector<std::uint8_t>> source;
    // Eight pictures are made before the timer starts, so drawing them costs the measured rate
    // nothing. Their indexes run 0, 7, ... 49.
    for (int i = 0; i < 8; ++i) source.push_back(picture(width, height, i * 7));
    auto start = Wall::now();
    // The constructor is timed as the open figure, then start is reset so that the sustained rate
    // leaves it out.
    Mp4Recorder recorder(format, path);
    const double open = since(start);
    start = Wall::now();
    for (int i = 0; i < frames; ++i) {
        while (recorder.framesQueued() >= Mp4Recorder::queueLimit) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Each push hands over a fresh copy because the eight sources are reused. The timestamps
        // advance by 1/30 s whatever the real speed, so 300 frames always describe 10 s of video.
        recorder.addFrame(std::vector<std::uint8_t>(source[i % 8]), width, height, RowOrder::BottomFirst, i / 30.0);
    }
    auto finishStart = Wall::now();
    RecordingResult result = recorder.finish().get();
    // The total includes finishing, so frames still queued after the last push count too. 300
    // frames in a total of 5 s would print 60 fps and 2.00x.
    const double finish = since(finishStart), total = since(start);
    std::printf("encoder %4dx%-4d  %d frames: %.1f fps sustained (%.2fx real time), open %.0f ms, finish %.0f ms, %s, %.1f MB\n",
                width, height, frames, frames / total, frames / 30.0 / total, open * 1000, finish * 1000,
                result.outcome == Handover::saved ? "ok" : result.error.c_str(),
                result.outcome == Handover::saved ? std::filesystem::file_size(path) / 1e6 : 0.0);
    std::filesystem::remove(path);
}

// A real-time recording: render (a clear) and capture at ~60 fps, feed sound in 512-frame buffers
// from another thread, as the app does; then the main thread's capture cost and what arrived.
void realTime(int width, int height, double seconds) {
    RecordingFormat format = RecordingFormat::forScreen(width, height, height >= 1920, 48000);
    auto path = Mp4Recorder::temporaryPath();
    RecordingClock clock;
    Mp4Recorder recorder(format, path);
    ColorTarget target(format.width, format.height);
    double captureSeconds = 0, worstCapture = 0;
    int renders = 0;
    std::int64_t read = 0;
    {
        // This scope ends the audio thread, the camera feed and the sound feed before the recorder
        // they refer to is finished.
        AudioFeed sound(recorder, clock, 48000, 2);
        // Atomic because the main thread clears it while the audio thread reads it.
        std::atomic<bool> playing{true};
        std::thread audio([&] {
            std::vector<float> buffer(512 * 2, 0.1f);
            RecordingClock started;
            for (long sent = 0; playing; sent += 512) {
                sound.push(buffer.data(), 512);
                // The deadline comes from the count of frames sent, not from the last wake-up, so
                // delays don't add up. The first buffer is due at 512 / 48000 s, about 10.7 ms;
                // once behind, the sleep returns at once and the thread catches up.
                std::this_thread::sleep_until(Wall::now() + std::chrono::duration<double>((sent + 512) / 48000.0 - started.seconds()));
            }
        });
        CameraFeed feed(recorder, clock);
        RecordingClock wall;
        while (wall.seconds() < seconds) {
            auto frameStart = Wall::now();
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            // The red level changes with each render, in a cycle of 60, so successive captures
            // differ.
            glClearColor(float(renders % 60) / 60, 0.3f, 0.6f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            auto captureStart = Wall::now();
            feed.capture(target.framebuffer, format.width, format.height);
            const double cost = since(captureStart);
            captureSeconds += cost;
            worstCapture = std::max(worstCapture, cost);
            ++renders;
            // Measured from the frame's start, so the capture's time comes out of the 16.667 ms. A
            // slow frame isn't made up for later.
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        // Must be read while the feed is still alive.
        read = feed.framesRead();
        // Cleared before the join, which would otherwise never return.
        playing = false;
        audio.join();
    }
    auto finishStart = Wall::now();
    RecordingResult result = recorder.finish().get();
    std::printf("real time %dx%d, %.0f s at 60 fps: %d renders, %lld read back, %lld encoded (%.0f expected), "
                "%lld dropped; capture %.2f ms mean, %.2f ms worst; finish %.0f ms; %s\n",
                format.width, format.height, seconds, renders, static_cast<long long>(read),
                static_cast<long long>(recorder.framesEncoded()), seconds * 30,
                static_cast<long long>(recorder.framesDropped()), captureSeconds / renders * 1000, worstCapture * 1000,
                since(finishStart) * 1000, result.outcome == Handover::saved ? "ok" : result.error.c_str());
    std::filesystem::remove(path);
}

// On Linux ru_maxrss is in kilobytes. It is a high-water mark for the whole process and never
// falls, so each figure includes everything run earlier.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main() {
    // The GL context must exist before realTime creates its target and issues GL calls.
    GpuTestContext::ensure();
    std::printf("threads: %u\n", std::thread::hardware_concurrency());
    std::printf("peak resident memory with the GL context: %.0f MB\n", peakMegabytes());
    encoderThroughput(720, 1280, 300);
    realTime(720, 1280, 5);
    std::printf("peak resident memory after 720 x 1280: %.0f MB\n", peakMegabytes());
    // The larger size runs second so that its memory peak can't hide the smaller one's.
    encoderThroughput(1080, 1920, 150);
    realTime(1080, 1920, 5);
    std::printf("peak resident memory after 1080 x 1920: %.0f MB\n", peakMegabytes());
}
