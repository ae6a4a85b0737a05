/*
 * Plays scripted touches and mouse drags in the headless app and judges the fluid by comparing
 * screenshots. Most tests run the app twice, with and without the input in question, and count the
 * pixels that differ inside or outside the region it should reach. That works because the runs
 * share window size, time step and seed, and compared pictures come from the same moment of app
 * time. Scripts, pictures and stored settings live in the test's sandbox, so a script or setting
 * has to be written before the run that uses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../AppRunner.h"
#include "support/StoredSettings.h"
#include "../Picture.h"

namespace {
// The fixed time step and seed are what make two runs comparable. Without them, differences
// between pictures could come from timing or chance instead of the scripted input.
const std::vector<std::string> headless{"--headless", "--size", "270x585", "--fixed-dt", "0.0166", "--seed", "11"};

// Writes the script into the sandbox before the run and returns a copy of the common arguments
// extended by script and picture paths. A repeated script name replaces the earlier script, while
// each picture needs its own name to be compared later.
std::vector<std::string> withScript(const AppSandbox& box, const std::string& name, const std::string& script,
                                    const std::string& shot) {
    box.writeText(name, script);
    auto args = headless;
    args.insert(args.end(), {"--script", box.path(name).string(), "--screenshot", box.path(shot).string()});
    return args;
}

// A swipe from (40, 400) to (220, 160) in window pixels, before the opening bursts arrive.
std::string swipeScript(bool withSwipe) {
    std::string s;
    if (withSwipe) {
        s += "{\"t\": 0.0, \"touch\": \"down\", \"id\": 0, \"x\": 40, \"y\": 400}\n";
        // Six moves, 0.02 s apart, of 30 right and 40 up each: the first reaches (70, 360), the
        // last (220, 160) at 0.12 s.
        for (int i = 1; i <= 6; ++i)
            s += "{\"t\": " + std::to_string(i * 0.02) + ", \"touch\": \"move\", \"id\": 0, \"x\": " +
                 std::to_string(40 + i * 30) + ", \"y\": " + std::to_string(400 - i * 40) + "}\n";
        s += "{\"t\": 0.14, \"touch\": \"up\", \"id\": 0}\n";
    }
    // Both variants quit at the same time, so the opening of the app looks alike in both and only
    // the swipe can differ.
    s += "{\"t\": 0.2, \"quit\": true}\n";
    return s;
}

double distanceToSwipe(int x, int y) {
    // The segment from (40, 400) to (220, 160).
    double ax = 40, ay = 400, bx = 220, by = 160;
    // Projects the point onto the segment, with t running from 0 at the start to 1 at the end. For
    // (130, 280) this gives 45000 / 90000 = 0.5 and a distance of 0. The clamp makes points beyond
    // an end measure to that end: (40, 500) would give a negative t, becomes 0 and lies 100 away.
    double t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)), 0.0, 1.0);
    return std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)));
}
}  // namespace

TEST(Play, ASwipeLeavesDyeAlongItsPathAndNowhereElse) {
    AppSandbox box;
    auto with = box.run(withScript(box, "swipe.jsonl", swipeScript(true), "with.png"));
    auto without = box.run(withScript(box, "still.jsonl", swipeScript(false), "without.png"));
    ASSERT_EQ(with.exitCode, 0) << with.output;
    ASSERT_EQ(without.exitCode, 0) << without.output;
    auto a = Picture::load(box.path("with.png")), b = Picture::load(box.path("without.png"));
    ASSERT_TRUE(a.valid() && b.valid());
    // The checks below use touch positions as picture positions, which holds only if the picture
    // is as large as the window.
    EXPECT_EQ(a.width, 270);
    EXPECT_EQ(a.height, 585);
    long near = Picture::changed(a, b, 24, [](int x, int y) { return distanceToSwipe(x, y) < 40; });
    // The menu button in the top left corner hides under the finger; that is not the fluid.
    auto menuButton = [](int x, int y) { return x < 80 && y < 80; };
    // Pixels between 40 and 90 from the path count neither as near nor as far, so the soft edge of
    // the dye decides nothing.
    long far = Picture::changed(a, b, 24, [&](int x, int y) { return distanceToSwipe(x, y) > 90 && !menuButton(x, y); });
    EXPECT_GT(near, 2000) << "dye along the path";
    EXPECT_EQ(far, 0) << "nothing changes far from the path";
    // Along the path, every stretch got dye.
    for (double t : {0.2, 0.5, 0.8}) {
        // The sampled centres are (76, 352), (130, 280) and (184, 208). A swipe that left dye only
        // at one end would pass the total above but fail here.
        int x = static_cast<int>(40 + t * 180), y = static_cast<int>(400 - t * 240);
        long around = Picture::changed(a, b, 24, [&](int px, int py) { return std::hypot(px - x, py - y) < 25; });
        EXPECT_GT(around, 50) << "at " << t;
    }
}

TEST(Play, TheSameSeedAndScriptGiveTheSamePicture) {
    AppSandbox box;
    std::string script = swipeScript(true);
    // The insertion has to come first, because it looks for the quit line by its old time, which
    // the next statement changes from 0.2 to 0.9. The later quit leaves room for the tap at 0.5 s.
    script.insert(script.find("{\"t\": 0.2, \"quit\""), "{\"t\": 0.5, \"tap\": [135, 300]}\n");
    script.replace(script.find("0.2, \"quit\""), 3, "0.9");
    auto first = box.run(withScript(box, "a.jsonl", script, "first.png"));
    auto second = box.run(withScript(box, "a.jsonl", script, "second.png"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto a = Picture::load(box.path("first.png")), b = Picture::load(box.path("second.png"));
    EXPECT_EQ(Picture::changed(a, b, 0, [](int, int) { return true; }), 0);
}

TEST(Play, ATripleTapThrowsTenBurstsAcrossTheScreen) {
    AppSandbox box;
    auto tapScript = [](int taps) {
        std::string s;
        // Taps fall at 1.0, 1.1 and 1.2 s on one spot, and both scripts quit at 1.5 s, so the
        // third tap is the only difference between the runs.
        for (int i = 0; i < taps; ++i) s += "{\"t\": " + std::to_string(1.0 + i * 0.1) + ", \"tap\": [135, 290]}\n";
        return s + "{\"t\": 1.5, \"quit\": true}\n";
    };
    auto triple = box.run(withScript(box, "triple.jsonl", tapScript(3), "triple.png"));
    auto doubleTap = box.run(withScript(box, "double.jsonl", tapScript(2), "double.png"));
    ASSERT_EQ(triple.exitCode, 0) << triple.output;
    ASSERT_EQ(doubleTap.exitCode, 0) << doubleTap.output;
    auto a = Picture::load(box.path("triple.png")), b = Picture::load(box.path("double.png"));
    // Count the cells of a 6 x 12 grid, away from the tap, where the third tap changed the picture.
    int cells = 0;
    for (int cy = 0; cy < 12; ++cy)
        for (int cx = 0; cx < 6; ++cx) {
            // Cells are 45 x 48 pixels. Six fill the width of 270, twelve cover 576 of the 585
            // rows, and the last nine rows are not counted.
            int x0 = cx * 45, y0 = cy * 48;
            // Leaves out cells whose centre is within 80 pixels of the tap, where dye says nothing
            // about bursts elsewhere. This drops 12 of the 72 cells, so 8 of the remaining 60 must
            // change.
            if (std::hypot(x0 + 22 - 135, y0 + 24 - 290) < 80) continue;
            long n = Picture::changed(a, b, 40, [&](int x, int y) { return x >= x0 && x < x0 + 45 && y >= y0 && y < y0 + 48; });
            if (n > 100) ++cells;
        }
    EXPECT_GE(cells, 8) << "ten bursts land all over the screen";
}

TEST(Play, TheAutopilotStirsTheFluidOnItsOwnAfterOneAndAHalfSeconds) {
    AppSandbox box;
    auto stored = StoredSettings::afterFirstStart(box);
    // In GoogleTest a failure recorded inside a helper does not end the calling test, so it is
    // asked for here before the settings are used.
    ASSERT_FALSE(::testing::Test::HasFailure());
    auto quietRun = [&](const std::string& shot, double quitAt) {
        return box.run(withScript(box, "wait.jsonl", "{\"t\": " + std::to_string(quitAt) + ", \"quit\": true}\n", shot));
    };
    stored.current("Autopilot", "Enabled") = false;
    // The runs share one sandbox, so each change of the setting must be saved before the next run
    // starts.
    stored.save();
    ASSERT_EQ(quietRun("off.png", 2.5).exitCode, 0);

    stored.current("Autopilot", "Enabled") = true;
    stored.save();
    ASSERT_EQ(quietRun("early.png", 1.3).exitCode, 0);
    ASSERT_EQ(quietRun("on.png", 2.5).exitCode, 0);

    // Before 1.5 s the autopilot has not moved; compare against a run without it at the same time.
    stored.current("Autopilot", "Enabled") = false;
    stored.save();
    ASSERT_EQ(quietRun("offEarly.png", 1.3).exitCode, 0);

    auto all = [](int, int) { return true; };
    // At 1.3 s not a single pixel may differ, although the setting does. At 2.5 s, a second after
    // the autopilot's start, over 5000 of the 157,950 pixels must.
    EXPECT_EQ(Picture::changed(Picture::load(box.path("early.png")), Picture::load(box.path("offEarly.png")), 0, all), 0);
    EXPECT_GT(Picture::changed(Picture::load(box.path("on.png")), Picture::load(box.path("off.png")), 30, all), 5000);
}

TEST(Play, ADragHidesTheMenuButtonUntilOneAndAQuarterSecondsAfterTheFingerLifts) {
    AppSandbox box;
    std::string script;
    // Appends to the script, so these calls and the touch lines between them must stay in order of
    // time.
    auto shot = [&](double t, const std::string& name) {
        script += "{\"t\": " + std::to_string(t) + ", \"screenshot\": \"" + box.path(name).string() + "\"}\n";
    };
    shot(0.1, "before.png");
    script += "{\"t\": 0.4, \"touch\": \"down\", \"id\": 0, \"x\": 200, \"y\": 450}\n"
              "{\"t\": 0.5, \"touch\": \"move\", \"id\": 0, \"x\": 210, \"y\": 480}\n";
    shot(0.6, "dragging.png");
    script += "{\"t\": 0.7, \"touch\": \"up\", \"id\": 0}\n";
    shot(1.8, "soon.png");   // 1.1 s after the lift
    shot(2.2, "later.png");  // 1.5 s after the lift
    script += "{\"t\": 2.3, \"quit\": true}\n";
    box.writeText("hide.jsonl", script);
    // Pictures are taken by the script's own lines here, several in one run, so withScript with
    // its single picture is not used.
    auto args = headless;
    args.insert(args.end(), {"--script", box.path("hide.jsonl").string()});
    auto run = box.run(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The menu button sits in the top left corner: compare the patch inside it with the first
    // picture, by the mean difference of its pixels. The button is slightly translucent, so dye
    // drifting behind it tints it a little; with the button gone the patch shows the fluid.
    auto patchDifference = [&](const std::string& name) {
        auto a = Picture::load(box.path("before.png")), b = Picture::load(box.path(name));
        return a.region().part(14, 14, 24, 24).meanDifference(b.region());
    };
    // The limits lie apart on purpose: a tint behind the visible button must stay below 15, while
    // a patch without the button must exceed 30.
    EXPECT_GT(patchDifference("dragging.png"), 30) << "hidden while the finger drags";
    EXPECT_GT(patchDifference("soon.png"), 30) << "still hidden 1.1 s after the lift";
    EXPECT_LT(patchDifference("later.png"), 15) << "back after 1.25 s";
}

TEST(Play, TheRightMouseButtonStirsWithTheMirroredFingerAsCtrlWithTheLeftDoes) {
    // A drag in the upper left quarter from (90, 90) to (120, 230), clear of the menu button; its
    // mirror about the window's centre runs in the lower right one, from (180, 495) to (150, 355).
    AppSandbox box;
    auto mouseScript = [](const char* button) {
        std::string s;
        for (int i = 0; i <= 6; ++i)
            s += "{\"t\": " + std::to_string(i * 0.02) + ", \"mouse\": \"" + (i ? "move" : "down") + "\", \"button\": \"" +
                 button + "\", \"x\": " + std::to_string(90 + i * 5) + ", \"y\": " + std::to_string(90 + i * 70 / 3) + "}\n";
        return s + "{\"t\": 0.14, \"mouse\": \"up\", \"button\": \"" + button + "\", \"x\": 120, \"y\": 230}\n" +
               "{\"t\": 0.2, \"quit\": true}\n";
    };
    auto right = box.run(withScript(box, "right.jsonl", mouseScript("right"), "right.png"));
    auto left = box.run(withScript(box, "left.jsonl", mouseScript("left"), "left.png"));
    auto still = box.run(withScript(box, "still.jsonl", swipeScript(false), "still.png"));
    for (const AppRun* run : {&right, &left, &still}) ASSERT_EQ(run->exitCode, 0) << run->output;
    auto r = Picture::load(box.path("right.png")), l = Picture::load(box.path("left.png")), s = Picture::load(box.path("still.png"));
    ASSERT_TRUE(r.valid() && l.valid() && s.valid());
    // The same clamped projection as in distanceToSwipe, but for a segment given by its ends and
    // answering whether the point is within 40 pixels.
    auto near = [](int x, int y, double ax, double ay, double bx, double by) {
        double t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)), 0.0, 1.0);
        return std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) < 40;
    };
    // The menu button in the top left corner hides under the drag; that is not the fluid.
    auto onPath = [&](int x, int y) { return near(x, y, 90, 90, 120, 230) && !(x < 80 && y < 80); };
    // The mirror of (x, y) is (270 - x, 585 - y). The two segments come no closer than about 128
    // pixels, so their 40-pixel bands cannot overlap and dye on one path is not counted for the
    // other.
    auto onMirror = [&](int x, int y) { return near(x, y, 180, 495, 150, 355); };
    EXPECT_GT(Picture::changed(r, s, 24, onPath), 1000) << "the right button's own finger";
    EXPECT_GT(Picture::changed(l, s, 24, onPath), 1000) << "the left button's finger";
    EXPECT_GT(Picture::changed(r, s, 24, onMirror), 1000) << "the right button's mirrored finger";
    EXPECT_LT(Picture::changed(l, s, 24, onMirror), 50) << "the left button alone has no mirror";
}
