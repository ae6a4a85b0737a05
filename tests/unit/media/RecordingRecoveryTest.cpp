// What a crash leaves in the recordings folder, on real files: a recording killed mid-fragment is
// cut back to its whole fragments and still plays, one without a single whole fragment is found
// unplayable, a file a recorder holds is left alone, and stale temporary files of dead processes
// are removed while those of live ones stay.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "Mp4Probe.h"
#include "TempFolder.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/RecordingRecovery.h"
#include "platform/media/Mp4Recorder.h"

namespace fs = std::filesystem;

namespace {

// A finished recording of `seconds` of a small grey picture with silence, written by the real
// recorder with picture and sound handed over in step, as the app's feeds do.
fs::path record(const fs::path& folder, const std::string& name, double seconds) {
    RecordingFormat format;
    format.width = 64;
    format.height = 96;
    const fs::path file = folder / name;
    Mp4Recorder recorder(format, file);
    recorder.attachAudio(format.sampleRate, 2);
    const int samplesPerFrame = format.sampleRate / format.frameRate;
    std::vector<float> silence(static_cast<size_t>(samplesPerFrame) * 2, 0.0f);
    std::vector<std::uint8_t> pixels(64 * 96 * 4, 128);
    for (int frame = 0; frame <= seconds * format.frameRate; ++frame) {
        recorder.pushAudio(silence.data(), samplesPerFrame, frame / 30.0);
        while (recorder.framesQueued() >= Mp4Recorder::queueLimit) std::this_thread::yield();
        recorder.addFrame(std::vector<std::uint8_t>(pixels), 64, 96, RowOrder::TopFirst, frame / 30.0);
    }
    EXPECT_EQ(recorder.finish().get().outcome, Handover::saved);
    return file;
}

void cut(const fs::path& file, std::uintmax_t length) { fs::resize_file(file, length); }

}  // namespace

TEST(RecordingRecovery, CutsAKilledRecordingBackToItsWholeFragmentsWhichStillPlay) {
    TempFolder folder;
    const fs::path file = record(folder.path, "Vortelle 2026-01-01 10-00-00.mp4", 3.5);
    const auto whole = RecordingRecovery::wholeLength(file);
    EXPECT_EQ(whole, fs::file_size(file));  // a finished file is whole, and known as finished
    auto finished = RecordingRecovery::collect(folder.path);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].playable);
    EXPECT_TRUE(finished[0].finished);
    // Killed while writing the last fragment: the box under way is dropped, the fragments before
    // it (the first three of the four seconds) play.
    cut(file, fs::file_size(file) - 300);
    const auto before = fs::file_size(file);
    auto leftovers = RecordingRecovery::collect(folder.path);
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_TRUE(leftovers[0].playable);
    EXPECT_FALSE(leftovers[0].finished);
    EXPECT_LT(fs::file_size(file), before);
    EXPECT_EQ(RecordingRecovery::wholeLength(file), fs::file_size(file));
    Mp4Probe probe = Mp4Probe::read(file);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_GT(probe.videoFrames, 60);
}

TEST(RecordingRecovery, AFileWithoutAWholeFragmentIsUnplayableAndAHeldOneIsLeftAlone) {
    TempFolder folder;
    const fs::path early = record(folder.path, "early.mp4", 2);
    cut(early, 700);  // the header and the start of the first fragment
    std::ofstream(folder.path / "junk.mp4") << "not a video at all";
    const fs::path held = record(folder.path, "held.mp4", 1);
    std::ofstream(folder.path / "notes.txt") << "not a recording";
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as a running recorder holds its file

    auto leftovers = RecordingRecovery::collect(folder.path);
    ::close(fd);
    ASSERT_EQ(leftovers.size(), 2u);
    for (const auto& leftover : leftovers) {
        EXPECT_NE(leftover.file, held);
        EXPECT_FALSE(leftover.playable) << leftover.file;
    }
    EXPECT_TRUE(fs::exists(held));
}

TEST(RecordingRecovery, RemovesStaleTemporaryFilesOfDeadProcessesOnly) {
    TempFolder folder;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);  // reaped: that process id names no process now
    const fs::path dead = folder.path / ("Vortelle " + std::to_string(child) + "-0.mp4");
    const fs::path alive = folder.path / ("Vortelle " + std::to_string(::getpid()) + "-0.mp4");
    const fs::path other = folder.path / "Vortelle holiday.mp4";
    for (const auto& file : {dead, alive, other}) std::ofstream(file) << "partial";
    EXPECT_EQ(RecordingRecovery::removeStaleTemporaryFiles(folder.path), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(other));
}
