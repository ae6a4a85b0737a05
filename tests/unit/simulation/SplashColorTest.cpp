// The dye colour modes and the simulation's failure messages — GL off.
#include <gtest/gtest.h>

#include "unit/simulation/SimHarness.h"

namespace {
void mode(SimHarness& h, const char* value) { h.set("Color", "Type", {{"name", value}, {"value", value}}); }
}  // namespace

// The gradient position depends on age times velocity, and position 0 reads the end of the
// gradient, evaluate(1). With velocity 0 the age no longer matters, so age 7 gives the same colour
// as age 0.
TEST(SplashColor, GradientAtAgeZeroOrZeroVelocityIsTheEndColour) {
    SimHarness h(1080, 2340, false);
    mode(h, "colorGradient");
    h.set("Color", "Gradient", {{"index", "2"}});
    Color end = h.sim->myGradients[2].evaluate(1);
    Finger f;
    h.set("Color", "Velocity", 0.5);
    EXPECT_EQ(h.sim->getSplashColor(f), end);
    f.age = 1;  // t = 0.5: the middle
    EXPECT_EQ(h.sim->getSplashColor(f), h.sim->myGradients[2].evaluate(0.5f));
    h.set("Color", "Velocity", 0);
    f.age = 7;
    EXPECT_EQ(h.sim->getSplashColor(f), end);
}

// Odd indices take the first colour and even ones, 0 included, the second. -1 is the delicate
// case: in C++ -1 % 2 is -1, so comparing the remainder with 1 would put it among the even ones.
TEST(SplashColor, TwoColorsByIndexParity) {
    SimHarness h(1080, 2340, false);
    mode(h, "twoColors");
    h.set("Color", "First", "#FF0000");
    h.set("Color", "Second", "#0000FF");
    for (int index : {1, 3, -1}) {
        Finger f;
        f.index = index;
        EXPECT_EQ(h.sim->getSplashColor(f), Color(1, 0, 0, 1)) << index;
    }
    for (int index : {2, 4, 0}) {
        Finger f;
        f.index = index;
        EXPECT_EQ(h.sim->getSplashColor(f), Color(0, 0, 1, 1)) << index;
    }
}

TEST(SplashColor, HueSweepsUpAndDownWithinRange) {
    SimHarness h(1080, 2340, false);
    mode(h, "RGB");
    h.set("Color", "Velocity RGB", 7);
    h.begin();
    // The hue moves by frame time, so the frames must run before the calls below can change it.
    for (int i = 0; i < 5; ++i) h.frame();  // a smoothed frame time of 1/60 s
    Finger f;
    bool turnedDown = false, turnedUp = false;
    for (int i = 0; i < 200; ++i) {
        // Read before the call, which may reverse the direction. 0 is rising and 1 is falling, and
        // the 200 calls must show a turn at both ends.
        int dir = h.sim->hueDir;
        h.sim->getSplashColor(f);
        EXPECT_GE(h.sim->hue, 0);
        EXPECT_LE(h.sim->hue, 1);
        turnedDown |= dir == 0 && h.sim->hueDir == 1;
        turnedUp |= dir == 1 && h.sim->hueDir == 0;
    }
    EXPECT_TRUE(turnedDown);
    EXPECT_TRUE(turnedUp);
}

TEST(SplashColor, RandomTimeRenewsOnceATenthOfASecondHasPassed) {
    SimHarness h(1080, 2340, false);
    mode(h, "Random Time");
    h.begin();
    for (int i = 0; i < 30; ++i) h.frame();
    // Each colour call adds this step to the timer, although no frame passes between the calls.
    float step = Host::current().time().smoothDeltaTime;
    ASSERT_GT(step, 0);
    Finger f;
    h.sim->colorUpdateTimer = 0;
    Color first = h.sim->getSplashColor(f);
    int calls = 1;
    // The limit ends the loop if the timer does not restart; the bound on calls below then fails.
    while (calls < 1000) {
        Color next = h.sim->getSplashColor(f);
        ++calls;
        if (h.sim->colorUpdateTimer == 0) break;
        EXPECT_EQ(next, first);
    }
    // The timer renews the hue on the first call that takes it past 0.1 s.
    EXPECT_LE((calls - 1) * step, 0.1f + 1e-5f);
    // Together the two bounds pin the renewal to one call. Six steps of 1/60 s come to 0.1 s
    // almost exactly, so rounding decides between the sixth and seventh call, and the small
    // margins allow either.
    EXPECT_GT(calls * step, 0.1f - 1e-5f);
}

TEST(SplashColor, PerPositionColoursAreSharedAndDrawnAnewAfterARebuild) {
    SimHarness h(1080, 2340, false);
    mode(h, "random");
    // A fixed seed makes the draws repeatable, so the check for a different colour at the end
    // cannot fail by chance on some runs.
    Random::seed(5);
    Finger a, b, c;
    a.startPosition = b.startPosition = {10, 20};
    c.startPosition = {11, 20};
    Color shared = h.sim->getSplashColor(a);
    EXPECT_EQ(h.sim->getSplashColor(b), shared);
    // Colours are kept by start position: a and b share one entry, while c, one pixel away, gets
    // its own.
    EXPECT_EQ(h.sim->assignedColors.size(), 1u);
    h.sim->getSplashColor(c);
    EXPECT_EQ(h.sim->assignedColors.size(), 2u);
    h.sim->resChanged();
    EXPECT_TRUE(h.sim->assignedColors.empty());
    EXPECT_NE(h.sim->getSplashColor(a), shared);
}

TEST(Failures, GradientBeyondTheListFailsTheDyeSplatAfterTheVelocitySplat) {
    SimHarness h(1080, 2340, false);
    mode(h, "colorGradient");
    // Valid indices are now 0 to 3, so index 5 is certain to lie outside.
    h.sim->myGradients.resize(4);
    h.set("Color", "Gradient", {{"index", "5"}});
    h.sim->resChanged();
    Finger f;
    try {
        h.sim->Splat(f, "default");
        FAIL() << "no exception";
    } catch (const CustomException& e) {
        // The text joins the state of what the splat needs: False for a part that is present, and
        // the aspect ratio as "2.166667".
        EXPECT_EQ(std::string(e.what()), "While density splash a problem occuredFalse" + std::to_string(2340.0f / 1080) + "False");
    }
    // The velocity splat was already drawn when the colour lookup failed, and it is not undone.
    EXPECT_EQ(h.recorder.passNames(), std::vector<std::string>{"SPLAT"});
    EXPECT_EQ(h.recorder.entries[0].targetName.substr(0, 8), "velocity");
}

// Neither resChanged nor begin has run, so the parts do not exist yet and each reads True. The
// 1.000000 is the aspect ratio before any rebuild.
TEST(Failures, MessagesSayWhatWasMissing) {
    SimHarness h(1080, 2340, false);
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const CustomException& e) {
            return std::string(e.what());
        }
        // Returned as text, so an action that does not throw shows up as a plain mismatch.
        return std::string("no exception");
    };
    Finger f;
    EXPECT_EQ(message([&] { h.sim->setShaderParams(); }), "Set shader params not possibleTrue");
    EXPECT_EQ(message([&] { h.sim->velocitySplash(f); }), "While velocity splash a problem occuredTrue");
    EXPECT_EQ(message([&] { h.sim->addCurlAndVorticity(); }), "While setting curl and vorticity there was a problemTrueTrueTrue");
    EXPECT_EQ(message([&] { h.sim->densitySplash(f); }), "While density splash a problem occuredTrue1.000000True");
    // Unlike the calls above, setShaderTime reports by logging and does not throw.
    Log::Capture log;
    h.sim->setShaderTime();
    EXPECT_TRUE(log.contains("While setting shader time there was a problemTrue"));
}
