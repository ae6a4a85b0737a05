// The app's sound as a listener gets it: the real binary plays through SDL's `disk` audio driver
// into a file, which these tests measure. The runs use --fixed-dt, so the device renders in step
// with the engine's clock: frame n of the file is second n / 48000 of the host's time, however
// fast or loaded the machine. The disk driver is told not to sleep between buffers, so a run takes
// as long as its frames do. The main scene starts a little after the host (the loading scene), so
// times inside a file are measured from its own events (the first sound, a hit's onset).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "../AppRunner.h"
#include "support/StoredSettings.h"
#include "DiskAudio.h"

namespace {
constexpr int width = 270, height = 585;

// An input script of touches and taps, times in seconds since the main scene started.
class Script {
public:
    // A finger going round a circle of radius `r` at `turnsPerSecond`, reported every 20 ms; it
    // lifts at the end, or with `restUntil` stays still where it stopped and lifts then.
    Script& circle(double t0, double duration, int id, double cx, double cy, double r, double turnsPerSecond,
                   double restUntil = 0) {
        const int steps = static_cast<int>(duration / 0.02);
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * M_PI * turnsPerSecond * i * 0.02;
            touch(t0 + i * 0.02, i == 0 ? "down" : "move", id, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        return up(std::max(restUntil, t0 + duration + 0.02), id);
    }
    // A finger at x going up and down the screen (vertical speed about 580 px/s).
    Script& stroke(double t0, double duration, int id, double x) {
        const int steps = static_cast<int>(duration / 0.02);
        for (int i = 0; i <= steps; ++i) {
            const double y = height / 2.0 + 200 * std::sin(2 * M_PI * 0.7 * i * 0.02);
            touch(t0 + i * 0.02, i == 0 ? "down" : "move", id, x, y);
        }
        return up(t0 + duration + 0.02, id);
    }
    Script& tap(double t, int x, int y) { return line(t, "\"tap\": [" + std::to_string(x) + ", " + std::to_string(y) + "]"); }
    Script& quit(double t) { return line(t, "\"quit\": true"); }
    std::string text() const {
        std::vector<std::pair<double, std::string>> sorted = lines;
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::string s;
        for (auto& [t, l] : sorted) s += l + "\n";
        return s;
    }

private:
    Script& touch(double t, const char* phase, int id, double x, double y) {
        return line(t, std::string("\"touch\": \"") + phase + "\", \"id\": " + std::to_string(id) + ", \"x\": " +
                           std::to_string(std::lround(x)) + ", \"y\": " + std::to_string(std::lround(y)));
    }
    Script& up(double t, int id) { return line(t, "\"touch\": \"up\", \"id\": " + std::to_string(id)); }
    Script& line(double t, const std::string& body) {
        std::ostringstream s;
        s << "{\"t\": " << t << ", " << body << "}";
        lines.emplace_back(t, s.str());
        return *this;
    }
    std::vector<std::pair<double, std::string>> lines;
};

struct Played {
    AppRun run;
    DiskAudio audio;
};

// Plays the script at 60 frames per engine second with the disk driver writing to
// <sandbox>/<name>.raw.
Played play(const AppSandbox& box, const std::string& name, const Script& script) {
    box.writeText(name + ".jsonl", script.text());
    const auto file = box.path(name + ".raw");
    AppRun run = box.run({"--headless", "--size", std::to_string(width) + "x" + std::to_string(height), "--seed", "5",
                          "--fixed-dt", "0.0166667", "--script", box.path(name + ".jsonl").string()},
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string(), "SDL_DISKAUDIODELAY=0"});
    return {run, DiskAudio(file)};
}

// Stores the built-in settings document with one "Music" switch changed, as a user's earlier run
// would have left it.
void storeMusicSwitch(const AppSandbox& box, const std::string& name, bool on) {
    auto stored = StoredSettings::afterFirstStart(box);
    stored.current("Music", name) = on;
    stored.save();
}

// The frame where the level of 10 ms windows first rises by more than 6 dB over the window 20 ms
// before it (an attack may spread over two windows), from `from` on.
long nextOnset(const DiskAudio& audio, long from) {
    const long w = DiskAudio::at(0.01);
    for (long a = from + 3 * w; a + w <= audio.frames(); a += w)
        if (audio.rmsDb(a, a + w) > audio.rmsDb(a - 3 * w, a - 2 * w) + 6 && audio.rmsDb(a, a + w) > -40) return a - w;
    return -1;
}

constexpr double note28Hz = 41.2;  // 440 * 2^((28 - 69) / 12)
}  // namespace

TEST(Sound, ATapHitsALowNoteAtOnceAndEveryTimeAlike) {
    AppSandbox box;
    // No finger moves, so the taps are all there is to hear.
    auto played = play(box, "taps", Script().tap(1.0, 135, 300).tap(2.0, 135, 300).quit(2.8));
    ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
    const DiskAudio& a = played.audio;
    const long first = a.firstAbove(1e-4f);
    ASSERT_GT(first, 0) << "the first tap is heard";
    const long second = nextOnset(a, first + DiskAudio::at(0.5));
    ASSERT_GT(second, 0) << "the second tap is heard over the first one's tail";
    for (long onset : {first, second}) {
        // The hit drops onto its key within 40 ms; 40..100 ms after the onset it stands on note 28.
        const long from = onset + DiskAudio::at(0.04), to = onset + DiskAudio::at(0.1);
        EXPECT_NEAR(a.strongestBetween(20, 400, from, to), note28Hz, 5) << "at " << onset / 48000.0 << " s";
        EXPECT_LT(a.shareAboveDb(150, from, to), -12) << "a deep hit, not a bright one";
        EXPECT_GT(a.rmsDb(from, to), -20) << "and a strong one";
    }
    // Taps one second apart sound one second apart, give or take a frame of the fluid (a tap acts
    // in the next frame): the hit waits for no sequencer step and no queue.
    EXPECT_NEAR(static_cast<double>(second - first) / DiskAudio::rate, 1.0, 0.1);
}

TEST(Sound, WithMusicOffNothingIsHeard) {
    AppSandbox box;
    storeMusicSwitch(box, "Enabled", false);
    auto played = play(box, "off", Script().circle(0.3, 2.0, 0, 135, 300, 80, 0.8).tap(1.0, 135, 300).tap(1.8, 60, 200).quit(2.6));
    ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
    EXPECT_GT(played.audio.seconds(), 2.6) << "the device ran all along";
    EXPECT_LT(played.audio.peak(), 1e-4f) << "first sound at " << played.audio.firstAbove(1e-4f) / 48000.0 << " s";
}

TEST(Sound, WavesOnlyTakesTheMelodyAndTheSecondLineOut) {
    // Two fingers stroke up and down at the right edge: that opens the filters of the melody and
    // the second line wide (slot 0 follows x), while the waves stay dark. Whatever the tune, the
    // share of sound above 5 kHz tells whether those two are heard.
    auto highShare = [](bool wavesOnly) {
        AppSandbox box;
        storeMusicSwitch(box, "Waves only", wavesOnly);
        auto played = play(box, wavesOnly ? "waves" : "all",
                           Script().stroke(0.3, 3.5, 0, width - 8).stroke(0.35, 3.45, 1, width - 20).quit(4.0));
        EXPECT_EQ(played.run.exitCode, 0) << played.run.output;
        const DiskAudio& a = played.audio;
        const long from = a.firstAbove(1e-4f) + DiskAudio::at(0.5), to = from + DiskAudio::at(2.5);
        EXPECT_GT(a.rmsDb(from, to), -45) << "something plays (waves only: " << wavesOnly << ")";
        return a.shareAboveDb(5000, from, to);
    };
    const double all = highShare(false), wavesOnly = highShare(true);
    EXPECT_GT(all, -35) << "the open melody is bright";
    EXPECT_LT(wavesOnly, all - 12) << "and gone with its partner when muted";
}

TEST(Sound, AHalfMinuteOfPlayIsWholeCleanAndFollowsTheFingers) {
    AppSandbox box;
    Script s;
    s.circle(1.0, 5.0, 0, 135, 300, 90, 0.8)            // 1..6 s: one finger circling briskly
        .tap(12.0, 60, 300).tap(13.0, 200, 300)         // bass hits over the tune
        .circle(9.5, 5.5, 0, 135, 200, 70, 1.0)         // 9.5..15 s: two fingers
        .circle(9.7, 5.3, 1, 135, 420, 70, -0.7)
        .circle(17.0, 1.5, 0, 135, 300, 90, 0.8, 21.0)  // 17..21 s: moving, then resting from 18.5
        .circle(22.0, 5.0, 0, 135, 300, 90, 0.8)        // 22..27 s: moving again, a triple tap inside
        .tap(24.0, 135, 150).tap(24.1, 135, 150).tap(24.2, 135, 150)
        .quit(30.0);
    auto played = play(box, "session", s);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.output;
    const DiskAudio& a = played.audio;

    // The device wrote the whole run and no more: the script's 30 s after a loading scene of well
    // under a second, to the engine's clock.
    EXPECT_GE(a.seconds(), 30.0);
    EXPECT_LE(a.seconds(), 31.0);
    // Clean: the limiter holds the mix at its ceiling of 0.95, so nothing clips, and no jump
    // between samples stands out as a click. (On a slow machine the voices overlap more and the
    // limiter may touch its ceiling.)
    EXPECT_LE(a.peak(), 0.951f);
    EXPECT_LT(a.largestStep(), 0.25f);

    // Times below are from the first sound, the first finger's first move (script time 1 s).
    const long zero = a.firstAbove(1e-4f);
    ASSERT_GE(zero, 0);
    auto level = [&](double from, double to) { return a.rmsDb(zero + DiskAudio::at(from - 1), zero + DiskAudio::at(to - 1)); };
    const double moving = level(2.5, 5.5), twoFingers = level(11, 14.5), resting = level(20.2, 21), again = level(23, 26.5);
    for (double l : {moving, twoFingers, again}) {
        EXPECT_GT(l, -30) << "the tune is well heard while fingers move";
        EXPECT_LT(l, -10) << "and leaves room for the bass hit";
    }
    EXPECT_LT(resting, moving - 6) << "voices fall back while the finger rests";
    EXPECT_LT(level(8.6, 9.3), std::min(-35.0, moving - 15)) << "two and a half seconds after every finger lifted the tune has ended (no stuck notes)";
}
