// The app in a real window under a real window manager (openbox on an Xvfb screen, both started
// here): F11 is carried out by the window manager, which resizes the window twice (to a screen
// large enough that the interface is drawn at another scale there). Whatever keys
// came before, the on-screen buttons must be drawn afterwards and a tap on Menu must open the menu.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, outFd);
    pid_t pid = spawnChild(argv, environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// An X screen of its own and openbox on it, for the whole suite.
class WindowManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int fds[2];
        if (pipe(fds) != 0) return;
        // -displayfd: the server picks a free display and writes its number once it accepts clients.
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
                     fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        display = ":" + number;
        wm = spawn({"openbox"}, {"DISPLAY=" + display});
        // openbox announces itself on the root window once it manages windows.
        for (int i = 0; i < 200 && !managed(); ++i) usleep(50000);
    }
    static void TearDownTestSuite() {
        stop(wm);
        stop(xvfb);
    }
    static bool managed() {
        std::string command = "DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        return std::system(command.c_str()) == 0;
    }

    AppRun runWindowed(const AppSandbox& box, const std::string& name, const std::string& script) const {
        box.writeText(name + ".jsonl", script);
        // The app's own clock, not a fixed step: the window manager works in real time, so the
        // script's pauses must be real seconds however fast or slow the frames come.
        return box.run({"--size", "300x540", "--seed", "4", "--script", box.path(name + ".jsonl").string()},
                       {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    }

    static inline pid_t xvfb = 0, wm = 0;
    static inline std::string display;
};

std::string key(double t, const std::string& name) {
    return "{\"t\": " + std::to_string(t) + ", \"key\": \"" + name + "\"}\n";
}
}  // namespace

TEST_F(WindowManager, AfterFullscreenTogglesAndKeyBurstsTheButtonsAreDrawnAndMenuOpensTheMenu) {
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    ASSERT_TRUE(managed()) << "openbox did not start";
    AppSandbox box;

    // Where Menu is drawn on this window, from a run without keys.
    auto plain = runWindowed(box, "plain", "{\"t\": 1.0, \"screenshot\": \"" + box.path("plain.png").string() +
                                                "\"}\n{\"t\": 1.1, \"quit\": true}\n");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    auto first = Picture::load(box.path("plain.png"));
    ASSERT_TRUE(first.valid());
    long sx = 0, sy = 0;
    long menuPixels = first.controlPixels(0, 0, first.width / 3, first.height / 6, &sx, &sy);
    ASSERT_GT(menuPixels, 800) << "the Menu button at the start";
    const int tapX = int(sx / menuPixels), tapY = int(sy / menuPixels);

    // A burst of 200 keys, several to a frame at times; then F11 evened out so the window is back
    // in its frame. Whether the menu is open after it depends on the keys (F1 and Escape both close
    // it), so there the Menu button must toggle it, either way round.
    std::mt19937 random(21);
    const char* names[] = {"F1", "F11", "Escape", "A", "Z", "7", "Space", "Return", "Tab", "Left", "Backspace", "Home"};
    std::string burst;
    int f11 = 0;
    for (int i = 0; i < 200; ++i) {
        std::string name = names[random() % std::size(names)];
        f11 += name == "F11";
        burst += key(0.5 + 0.01 * i, name);
    }
    if (f11 % 2) burst += key(2.6, "F11");

    struct Case { const char* name; std::string keys; double settled; bool menuClosed; };
    const Case cases[] = {
        {"f11-twice", key(0.5, "F11") + key(1.5, "F11"), 3.5, true},
        {"f1-then-f11-twice", key(0.4, "F1") + key(0.8, "F11") + key(1.8, "F11"), 3.8, true},
        {"burst", burst, 4.6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buttons = box.path(std::string(c.name) + "-buttons.png").string();
        std::string menu = box.path(std::string(c.name) + "-menu.png").string();
        std::string again = box.path(std::string(c.name) + "-again.png").string();
        // The window manager carries the toggles out in its own time: two seconds are left for it
        // before anything is looked at.
        std::string script = c.keys + "{\"t\": " + std::to_string(c.settled) + ", \"screenshot\": \"" + buttons + "\"}\n" +
                             "{\"t\": " + std::to_string(c.settled + 0.1) + ", \"tap\": [" + std::to_string(tapX) + ", " +
                             std::to_string(tapY) + "]}\n" + "{\"t\": " + std::to_string(c.settled + 0.8) +
                             ", \"screenshot\": \"" + menu + "\"}\n" + "{\"t\": " + std::to_string(c.settled + 0.9) + ", \"tap\": [" +
                             std::to_string(tapX) + ", " + std::to_string(tapY) + "]}\n" + "{\"t\": " +
                             std::to_string(c.settled + 1.6) + ", \"screenshot\": \"" + again + "\"}\n" +
                             "{\"t\": " + std::to_string(c.settled + 1.7) + ", \"quit\": true}\n";
        auto run = runWindowed(box, c.name, script);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto before = Picture::load(buttons), after = Picture::load(menu), second = Picture::load(again);
        ASSERT_TRUE(before.valid() && after.valid() && second.valid());
        EXPECT_EQ(before.width, first.width) << "back in its window";
        EXPECT_EQ(before.height, first.height);
        EXPECT_GT(before.controlPixels(0, 0, before.width / 3, before.height / 6), menuPixels / 2) << "Menu is drawn";
        EXPECT_GT(before.controlPixels(before.width * 2 / 3, 0, before.width, before.height / 4), menuPixels) << "Shot and Rec";
        // The menu's rows, in the lowest quarter: a tutorial card (F1) may cover the middle.
        long lowBefore = before.controlPixels(0, before.height * 3 / 4, before.width, before.height);
        long lowAfter = after.controlPixels(0, after.height * 3 / 4, after.width, after.height);
        long lowAgain = second.controlPixels(0, second.height * 3 / 4, second.width, second.height);
        if (c.menuClosed) {
            EXPECT_GT(lowAfter, lowBefore + 2 * menuPixels) << "the menu's rows after the tap on Menu";
        }
        EXPECT_GT(std::abs(lowAfter - lowAgain), 2 * menuPixels) << "each tap on Menu opens or closes the menu";
    }
}

TEST_F(WindowManager, AWindowLargerThanTheScreenIsMadeToFitAndSaysSoOnce) {
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    AppSandbox box;
    auto run = box.run({"--size", "2560x1440", "--frames", "3", "--screenshot", box.path("big.png").string()},
                       {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = Picture::load(box.path("big.png"));
    ASSERT_TRUE(shot.valid());
    EXPECT_LE(shot.width, 1280);
    EXPECT_LE(shot.height, 1024);
    EXPECT_NEAR(double(shot.width) / shot.height, 2560.0 / 1440.0, 0.01) << "its shape kept";
    const std::string line = "The window of 2560x1440 is larger than the screen's 1280x1024: opened at ";
    auto first = run.output.find(line);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, first + 1), std::string::npos) << "one line";
    // The Menu button in its corner is on the screen.
    EXPECT_GT(shot.controlPixels(0, 0, shot.width / 6, shot.height / 6), 800);
}
