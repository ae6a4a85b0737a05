// The link opener with a stand-in xdg-open on PATH: a real child process, spawned and reaped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sys/LinkOpener.h"

namespace {
// PATH holds only a folder with an xdg-open that exits with `code`, for the life of the fixture.
class FakeOpener {
public:
    // The folder name carries the process id, so test processes running side by side do not
    // overwrite each other's script. Two fixtures in one process would share the folder, so their
    // lives must not overlap.
    explicit FakeOpener(int code) {
        folder = std::filesystem::temp_directory_path() / ("vortelle-opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        auto script = folder / "xdg-open";
        // The stream is a temporary: it closes at the end of this statement, so the script is
        // complete before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nexit " << code << "\n";
        ::chmod(script.c_str(), 0755);
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv.
        if (const char* path = std::getenv("PATH")) oldPath = path;
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~FakeOpener() {
        ::setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(folder);
    }

private:
    std::filesystem::path folder;
    std::string oldPath;
};

bool waitFor(const LinkOpener::Opening& opening) {
    // At most 1000 naps of 10 ms, about ten seconds, so an opener that hangs fails the test
    // instead of blocking it.
    for (int i = 0; i < 1000 && !opening.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return opening.finished();
}
}  // namespace

TEST(LinkOpener, ReportsWhetherTheOpenerTookTheLinkAndLeavesNoZombie) {
    struct Case { int exitCode; bool opened; };
    for (auto c : {Case{0, true}, Case{3, false}}) {
        FakeOpener opener(c.exitCode);
        auto opening = LinkOpener::open("https://example.org/");
        ASSERT_TRUE(waitFor(*opening)) << c.exitCode;
        EXPECT_EQ(opening->opened(), c.opened) << c.exitCode;
        errno = 0;
        // With WNOHANG a running child would give 0 and an unreaped one its pid; only -1 with
        // ECHILD means that no child exists.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child is left to reap";
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST(LinkOpener, OnlyWebAndMailLinksAreHandedOnAndAMissingOpenerIsAFailure) {
    FakeOpener opener(0);
    // These are finished on return, so there is no wait; the script would exit with 0, so a
    // refusal cannot come from it.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-h", ""}) {
        auto opening = LinkOpener::open(refused);
        EXPECT_TRUE(opening->finished() && !opening->opened()) << refused;
    }
    ::setenv("PATH", "/nonexistent", 1);
    auto opening = LinkOpener::open("mailto:hello@example.org");
    ASSERT_TRUE(waitFor(*opening));
    EXPECT_FALSE(opening->opened());
}
