// Real recordings through FFmpeg's encoders, read back with libavformat.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <thread>

#include "Mp4Probe.h"
#include "TempFolder.h"
#include "platform/media/AudioFeed.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/sys/Log.h"

namespace {

// A picture bright at the top and dark at the bottom, with a bar that moves with `index`; its rows
// are laid out in `order`.
std::vector<std::uint8_t> gradient(int width, int height, int index, RowOrder order) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const int row = order == RowOrder::TopFirst ? y : height - 1 - y;
        const auto luma = static_cast<std::uint8_t>(255 - 255 * y / (height - 1));
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
            const bool bar = y > height / 4 && y < 3 * height / 4 && (x + index * 4) % width < width / 8;
            p[0] = bar ? 255 : luma;
            p[1] = bar ? 0 : luma;
            p[2] = luma;
            p[3] = 255;
        }
    }
    return rgba;
}

// Interleaved stereo sine of `seconds`, pushed the way the audio callback does, in small buffers;
// the first buffer is stamped `start` on the recording clock.
void pushTone(Mp4Recorder& recorder, int rate, double seconds, double start = 0) {
    recorder.attachAudio(rate, 2);
    std::vector<float> buffer(512 * 2);
    const long total = std::lround(seconds * rate);
    for (long done = 0; done < total; done += 512) {
        const int frames = static_cast<int>(std::min<long>(512, total - done));
        for (int i = 0; i < frames; ++i)
            buffer[2 * i] = buffer[2 * i + 1] = 0.5f * std::sin(2 * M_PI * 440.0 * double(done + i) / rate);
        recorder.pushAudio(buffer.data(), frames, start + double(done) / rate);
    }
}

RecordingResult waitFor(Mp4Recorder& recorder) { return recorder.finish().get(); }

RecordingFormat small(int width = 64, int height = 112) {
    RecordingFormat format;
    format.width = width;
    format.height = height;
    return format;
}

// Random pixels: pictures that do not compress.
std::vector<std::uint8_t> noise(int width, int height, int index) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    std::uint32_t state = 2654435761u * (index + 1);
    for (auto& value : rgba) value = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    return rgba;
}

// Pushes pictures faster than real time, so it waits whenever the encoder's queue is full.
void pushFrames(Mp4Recorder& recorder, const std::vector<double>& stamps, RowOrder order = RowOrder::TopFirst,
                bool noisy = false) {
    const auto& f = recorder.format();
    for (size_t i = 0; i < stamps.size(); ++i) {
        while (recorder.framesQueued() >= Mp4Recorder::queueLimit && !recorder.failed())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto pixels = noisy ? noise(f.width, f.height, int(i)) : gradient(f.width, f.height, int(i), order);
        recorder.addFrame(std::move(pixels), f.width, f.height, order, stamps[i]);
    }
}

std::vector<double> stamps(double from, double to, double step) {
    std::vector<double> list;
    const long count = std::lround((to - from) / step);
    for (long i = 0; i < count; ++i) list.push_back(from + i * step);
    return list;
}

}  // namespace

TEST(Mp4Recorder, RecordsPictureAndSoundAsH264AndAac) {
    TempFolder folder;
    RecordingFormat format = RecordingFormat::forScreen(1080, 2340, false, 44100);
    Mp4Recorder recorder(format, folder.path / "take.mp4");
    ASSERT_FALSE(recorder.failed()) << recorder.error();
    pushTone(recorder, 44100, 2.0);
    pushFrames(recorder, stamps(0, 2, 1.0 / 30));
    RecordingResult result = waitFor(recorder);
    ASSERT_EQ(result.outcome, Handover::saved) << result.error;

    Mp4Probe probe = Mp4Probe::read(result.path);
    ASSERT_TRUE(probe.opened);
    EXPECT_NE(probe.container.find("mp4"), std::string::npos);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.width, 720);
    EXPECT_EQ(probe.height, 1280);
    EXPECT_NEAR(probe.frameRate, 30.0, 0.01);
    EXPECT_EQ(probe.videoFrames, 60);
    EXPECT_EQ(probe.audioCodec, "aac");
    EXPECT_EQ(probe.sampleRate, 44100);
    EXPECT_EQ(probe.channels, 2);
    EXPECT_NEAR(probe.seconds, 2.0, 0.1);
}

TEST(Mp4Recorder, PicturesAreUprightWhicheverRowComesFirst) {
    for (RowOrder order : {RowOrder::TopFirst, RowOrder::BottomFirst}) {
        TempFolder folder;
        Mp4Recorder recorder(small(), folder.path / "upright.mp4");
        pushFrames(recorder, stamps(0, 0.5, 1.0 / 30), order);
        RecordingResult result = waitFor(recorder);
        ASSERT_EQ(result.outcome, Handover::saved) << result.error;
        Mp4Probe probe = Mp4Probe::read(result.path);
        EXPECT_GT(probe.topLuma, 200) << (order == RowOrder::TopFirst ? "top first" : "bottom first");
        EXPECT_LT(probe.bottomLuma, 50) << (order == RowOrder::TopFirst ? "top first" : "bottom first");
    }
}

// Whatever rate pictures arrive at, the file has 30 of them a second, placed by their stamps.
TEST(Mp4Recorder, PlacesPicturesOnTheFrameGridByStamp) {
    struct Case {
        const char* name;
        std::vector<double> stamps;
    };
    // Each case ends with a picture in frame 59 (nearest to 59 / 30 s), so 60 frames, 2 s.
    std::vector<double> gaps = {0, 0.5, 1.0, 1.5, 1.97};
    const Case cases[] = {
        {"at 30 fps", stamps(0, 2, 1.0 / 30)},
        {"at 60 fps (every second one dropped)", stamps(0, 119.0 / 60, 1.0 / 60)},
        {"twice a second (gaps repeat the last picture)", gaps},
        {"starting late (the first picture covers the start)", stamps(0.5, 2, 1.0 / 30)},
        {"jittery 45 fps", [] {
             std::vector<double> s;
             for (int i = 0; i < 89; ++i) s.push_back(i / 45.0 + (i % 3) * 0.004);
             return s;
         }()},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Mp4Recorder recorder(small(), folder.path / "grid.mp4");
        pushFrames(recorder, c.stamps);
        RecordingResult result = waitFor(recorder);
        ASSERT_EQ(result.outcome, Handover::saved) << c.name << ": " << result.error;
        EXPECT_EQ(recorder.framesEncoded(), 60) << c.name;
        Mp4Probe probe = Mp4Probe::read(result.path);
        EXPECT_EQ(probe.videoFrames, 60) << c.name;
        EXPECT_NEAR(probe.seconds, 2.0, 0.1) << c.name;
    }
}

// Sound that starts at 0.5 s and lasts 1.5 s ends at 2 s: the picture, filmed for 1 s, is
// extended to meet it.
TEST(Mp4Recorder, LongerSoundExtendsThePictureAndStartsOnTheSameTimeline) {
    TempFolder folder;
    Mp4Recorder recorder(small(), folder.path / "sound.mp4");
    pushTone(recorder, 48000, 1.5, 0.5);
    pushFrames(recorder, stamps(0, 1, 1.0 / 30));
    RecordingResult result = waitFor(recorder);
    ASSERT_EQ(result.outcome, Handover::saved) << result.error;
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.videoFrames, 60);
    EXPECT_NEAR(probe.seconds, 2.0, 0.1);
}

// The feed stamps the mixer's buffers with the recording clock as they come.
TEST(Mp4Recorder, AudioFeedDeliversTheMixersSound) {
    TempFolder folder;
    Mp4Recorder recorder(small(), folder.path / "feed.mp4");
    RecordingClock clock;
    {
        AudioFeed feed(recorder, clock, 22050, 1);
        std::vector<float> buffer(441, 0.25f);
        for (int i = 0; i < 100; ++i) feed.push(buffer.data(), 441);  // 2 s of mono
    }
    pushFrames(recorder, stamps(0, 0.5, 1.0 / 30));
    RecordingResult result = waitFor(recorder);
    ASSERT_EQ(result.outcome, Handover::saved) << result.error;
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.channels, 2);        // mono is spread over both channels
    EXPECT_EQ(probe.sampleRate, 48000);  // resampled to the recording's rate
    EXPECT_GE(probe.seconds, 1.95);      // the sound sets the length
}

TEST(Mp4Recorder, KeyframeEveryThreeSeconds) {
    TempFolder folder;
    Mp4Recorder recorder(small(), folder.path / "keys.mp4");
    pushFrames(recorder, stamps(0, 7, 1.0 / 30));
    RecordingResult result = waitFor(recorder);
    ASSERT_EQ(result.outcome, Handover::saved) << result.error;
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.videoFrames, 210);
    EXPECT_EQ(probe.keyframes, 3);  // at 0 s, 3 s and 6 s
}

TEST(Mp4Recorder, FailedOpenIsReportedAndLeavesNoFile) {
    TempFolder folder;
    std::ofstream(folder.path / "plain-file") << "x";
    const std::filesystem::path cases[] = {folder.path / "missing" / "a.mp4", folder.path / "plain-file" / "a.mp4"};
    Log::Capture log;
    for (const auto& path : cases) {
        Mp4Recorder recorder(small(), path);
        EXPECT_TRUE(recorder.failed()) << path;
        EXPECT_FALSE(recorder.addFrame(gradient(64, 112, 0, RowOrder::TopFirst), 64, 112, RowOrder::TopFirst, 0));
        auto future = recorder.finish();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        EXPECT_EQ(future.get().outcome, Handover::failed);
        EXPECT_FALSE(future.get().error.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_TRUE(log.contains("Video recording failed: "));
}

TEST(Mp4Recorder, NeverReplacesAnExistingFile) {
    TempFolder folder;
    const auto path = folder.path / "keep.mp4";
    std::ofstream(path) << "precious";
    Log::Capture log;
    Mp4Recorder recorder(small(), path);
    EXPECT_TRUE(recorder.failed());
    EXPECT_EQ(waitFor(recorder).outcome, Handover::failed);
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "precious");
}

TEST(Mp4Recorder, RecordingWithoutPicturesFailsAndLeavesNoFile) {
    TempFolder folder;
    Log::Capture log;
    Mp4Recorder recorder(small(), folder.path / "empty.mp4");
    RecordingResult result = waitFor(recorder);
    EXPECT_EQ(result.outcome, Handover::failed);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "empty.mp4"));
}

// A full disk, made real with a file size limit in a child process: the write error is reported
// and the partial file removed.
namespace {
// Runs in the child: with the file size limited, the recording must fail and leave no file.
[[noreturn]] void recordIntoFullDisk(const std::filesystem::path& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16 * 1024, 16 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    Log::setQuiet(true);
    Mp4Recorder recorder(small(320, 560), path);
    pushFrames(recorder, stamps(0, 3, 1.0 / 30), RowOrder::TopFirst, true);
    RecordingResult result = waitFor(recorder);
    std::exit(result.outcome == Handover::failed && !result.error.empty() && !std::filesystem::exists(path) ? 0 : 1);
}
}  // namespace

TEST(Mp4RecorderDeathTest, WriteErrorIsReportedAndRemovesThePartialFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    EXPECT_EXIT(recordIntoFullDisk(folder.path / "full.mp4"), ::testing::ExitedWithCode(0), "");
}
