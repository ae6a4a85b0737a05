/*
 * Drives touch handling without a window or GL. Scripted touches enter through TouchInput and take
 * effect as frames run, while taps are handed straight to the simulation's tap() as a made-up
 * Finger. Results are read from the recorded SPLAT passes, the button's active state, the host's
 * routine count and the pending invokes. Waits are written as frame counts at 60 to the second,
 * and cases in a loop share one simulation, so each has to undo or outwait what the one before
 * left pending.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/MenuSceneFactory.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "unit/simulation/SimHarness.h"

namespace {
// The simulation with GL off, a touch facility, the menu as the app builds and wires it (its button
// has no animator of its own), and a panel covering the top of the window (window pixels y < 100
// are "over the interface").
struct TouchFixture : ::testing::Test {
    // Declared before the touch facility, which is connected to this host: members are destroyed
    // in reverse order, so the host outlives it.
    SimHarness h{1080, 1920, false};
    TouchInput touch;
    GameObject* button = nullptr;
    GameObject* menuWindow = nullptr;

    TouchFixture() {
        touch.connect(h.host);
        Scene& scene = *h.sceneRef;
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<RectTransform>().stretch();
        canvas.addComponent<Canvas>().scaleFactor = 1;
        GameObject& panel = scene.createObject("TopPanel", &canvas);
        auto& rect = panel.addComponent<RectTransform>();
        // The anchors span the full width at the top edge, so the size adds 0 to the width and
        // gives a height of 100, in window pixels because the canvas scale is 1.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0};
        rect.size = {0, 100};
        panel.addComponent<Panel>();
        MenuSceneFactory::Made made = MenuSceneFactory::build(scene, canvas, h.settings);
        button = made.menuButton;
        menuWindow = made.menu->menuWindow;
        h.sim->menuButton = button;
        h.sim->menuWindow = menuWindow;
        h.begin();
    }

    void down(int id, float x, float y) { touch.handleEvent(TouchInput::scriptedTouch(TouchInput::Phase::Down, id, {x, y})); }
    void up(int id, float x, float y) { touch.handleEvent(TouchInput::scriptedTouch(TouchInput::Phase::Up, id, {x, y})); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) h.frame();
    }
    // Counts passes since the recorder was last cleared, not splats on the fluid. One splat
    // records two passes, which is why the burst test halves the number.
    long splats() const {
        const auto& e = h.recorder.entries;
        return std::count_if(e.begin(), e.end(), [](const auto& entry) { return entry.pass == "SPLAT"; });
    }
    Finger tapAt(int count) {
        Finger f;
        f.index = 0;
        f.tapCount = count;
        f.currentPosition = f.previousPosition = f.startPosition = {540, 960};
        return f;
    }
};
}  // namespace

TEST_F(TouchFixture, TheMenuButtonHidesUnderAFingerOnTheFluidAndReturnsAfterTheLastLifts) {
    struct Case {
        const char* what;
        std::vector<Vector2> fingers;  // window pixels
        bool tapMenu;
        bool hidden;                   // right after the step
    };
    // A finger counts as on the interface when it goes down above y = 100, as at (540, 50). One
    // such finger is enough to keep the button, even with another on the fluid.
    for (const auto& c : std::vector<Case>{{"one finger on the fluid", {{540, 900}}, false, true},
                                           {"one finger on the interface", {{540, 50}}, false, false},
                                           {"one on each", {{540, 900}, {300, 50}}, false, false},
                                           {"two on the fluid", {{540, 900}, {300, 1200}}, false, true},
                                           {"Tap menu on: never hides", {{540, 900}}, true, false}}) {
        h.set("Others", "Tap menu", c.tapMenu);
        button->setActive(true);
        // All fingers go down before a frame runs, so the simulation never sees the first one
        // alone.
        for (size_t i = 0; i < c.fingers.size(); ++i) down(static_cast<int>(i), c.fingers[i].x, c.fingers[i].y);
        frames(2);
        EXPECT_EQ(!button->activeSelf(), c.hidden) << c.what;
        EXPECT_FALSE(h.sim->isInvoking("showMenuNoInput")) << c.what;
        for (size_t i = 0; i < c.fingers.size(); ++i) up(static_cast<int>(i), c.fingers[i].x, c.fingers[i].y);
        frames(3);
        EXPECT_EQ(h.sim->isInvoking("showMenuNoInput"), !c.tapMenu) << c.what << ": no fingers schedule the show";
        // The show is due after 75 frames (1.25 s); the 3 frames above and these 80 go past it.
        frames(80);  // 1.33 s
        EXPECT_TRUE(button->activeSelf()) << c.what << ": back 1.25 s after the last finger lifted";
        // Keeps a show still pending from reaching into the next case.
        h.sim->cancelInvoke("showMenuNoInput");
    }
}

TEST_F(TouchFixture, AFingerOverTheInterfaceMakesNoSplat) {
    h.recorder.clear();
    down(0, 540, 50);
    frames(3);
    EXPECT_EQ(splats(), 0);
    // The first finger is still down on the panel, so this also shows that it does not block a
    // second one on the fluid.
    down(1, 540, 900);
    frames(1);
    EXPECT_GT(splats(), 0);
}

TEST_F(TouchFixture, TapCountsOneTwoAndFourBurstOnceAndThreeThrowsTenAfterTheGuard) {
    frames(50);  // more than 0.75 s since the rebuild
    struct Case { int count; size_t routines; };
    // Three comes last because it starts the 0.75 s guard. Only the 6 frames (0.1 s) after it have
    // passed when the next triple tap is tried below.
    for (const auto& c : std::vector<Case>{{1, 1}, {2, 1}, {4, 1}, {3, 10}}) {
        size_t before = h.host.routineCount();
        h.sim->tap(tapAt(c.count));
        EXPECT_EQ(h.host.routineCount() - before, c.routines) << "tap count " << c.count;
        frames(6);  // let the bursts end
    }
    // A second triple tap within 0.75 s does nothing at count 3.
    size_t before = h.host.routineCount();
    h.sim->tap(tapAt(3));
    EXPECT_EQ(h.host.routineCount(), before);
    // With the 6 frames above this makes 51, or 0.85 s since the triple tap that counted.
    frames(45);
    h.sim->tap(tapAt(3));
    EXPECT_EQ(h.host.routineCount() - before, 10u);
}

TEST_F(TouchFixture, ABurstSplatsOnceAtOnceThenThreeTimesAtEachFrameEnd) {
    for (int range : {7, 11}) {
        frames(6);
        h.recorder.clear();
        h.sim->startRoutine(h.sim->Splash(range, tapAt(0), false));
        std::vector<long> perFrame{splats() / 2};
        for (int f = 0; f < 5; ++f) {
            long before = splats();
            h.frame();
            perFrame.push_back((splats() - before) / 2);
        }
        // The entries add up to the range: 1+3+3 = 7 and 1+3+3+3+1 = 11. The first is the splat
        // made by startRoutine itself before any frame, and the closing zeros show that the burst
        // has ended.
        std::vector<long> expected = range == 7 ? std::vector<long>{1, 3, 3, 0, 0, 0} : std::vector<long>{1, 3, 3, 3, 1, 0};
        EXPECT_EQ(perFrame, expected) << "range " << range;
    }
}

TEST_F(TouchFixture, DoubleTapsWithTapMenuOnShowTheButtonAndHideItAgain) {
    h.set("Others", "Tap menu", true);
    h.sim->hideMenu();
    h.sim->tap(tapAt(2));
    frames(15);
    EXPECT_TRUE(button->activeSelf());
    frames(60);  // 1 s later a second double tap hides it at once
    h.sim->tap(tapAt(2));
    EXPECT_FALSE(button->activeSelf());
    // 15 + 60 + 120 frames are 3.25 s since the first tap, so its hide, due at 2.5 s, has come up
    // by now.
    frames(120);
    EXPECT_FALSE(button->activeSelf()) << "the first tap's pending hide is harmless";
    h.sim->tap(tapAt(2));
    frames(160);  // 2.67 s
    EXPECT_FALSE(button->activeSelf()) << "shown by a double tap, hidden 2.5 s later";

    h.set("Others", "Tap menu", false);
    button->setActive(true);
    h.sim->tap(tapAt(2));
    EXPECT_TRUE(button->activeSelf()) << "without Tap menu a double tap leaves the button alone";
}

TEST_F(TouchFixture, WhileTheMenuIsOpenItsButtonStaysAndATapOnTheFluidClosesIt) {
    for (bool tapMenu : {true, false}) {
        h.set("Others", "Tap menu", tapMenu);
        h.sim->hideMenu();
        // Without Tap menu a double tap does not show the button, so it has to be visible from the
        // start to be clicked.
        button->setActive(!tapMenu);
        h.sim->tap(tapAt(2));  // with Tap menu: shows the button and hides it 2.5 s later
        button->getComponent<Button>()->click();  // opens the menu
        frames(15);
        ASSERT_TRUE(h.sim->menuOpen());
        frames(200);  // past the pending hide
        down(0, 540, 900);     // a finger stirring beside the menu
        frames(3);
        EXPECT_TRUE(button->activeSelf()) << "Tap menu " << tapMenu;
        up(0, 540, 900);
        h.sim->tap(tapAt(1));
        frames(15);
        EXPECT_FALSE(h.sim->menuOpen()) << "Tap menu " << tapMenu << ": a tap beside the panel closes it";
        if (tapMenu) {
            frames(160);
            EXPECT_FALSE(button->activeSelf()) << "once the menu is closed the button hides again";
        }
        h.sim->cancelInvoke("hideMenu");
    }
}

TEST(RandomSplatVector, StaysWithinATenthOfTheScreen) {
    SimHarness h(1080, 1920, false);
    Random::seed(9);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        Vector2 v = h.sim->getRandomSplatVector();
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // A tenth of 1080 is 108 and the upper end is left out, giving -108 to 107; 1920 gives -192 to
    // 191. The comparison is exact, so the 20000 draws must reach both ends; the fixed seed makes
    // them repeat.
    EXPECT_EQ(minX, -108);
    EXPECT_EQ(maxX, 107);
    EXPECT_EQ(minY, -192);
    EXPECT_EQ(maxY, 191);
}

TEST_F(TouchFixture, AtSlowFramesAFingersDyeShrinksWithTheFluidsPaceAndABurstsDoesNot) {
    // The fluid runs at most 0.05 s a frame: at ten frames a second half of the clock's time.
    auto dyeShares = [&] {
        std::vector<float> shares;
        for (const auto& entry : h.recorder.entries)
            if (entry.pass == "SPLAT" && std::get<int>(entry.parameters.at("densitySplash")) == 1)
                shares.push_back(std::get<float>(entry.parameters.at("dyeShare")));
        return shares;
    };
    // The share is 0.05 s over the frame's length, at most 1: 0.05 / 0.1 = 0.5 and 0.05 / 0.25 =
    // 0.2, while 1/60 s is below the limit and stays at 1.
    for (auto [frame, share] : {std::pair{1.0 / 60, 1.0f}, {0.1, 0.5f}, {0.25, 0.2f}}) {
        h.host.setFixedFrameDelta(frame);
        down(0, 500, 1500);
        h.recorder.clear();
        frames(2);
        auto shares = dyeShares();
        // The loop below would pass on an empty list, so at least one dye splat is required first.
        ASSERT_FALSE(shares.empty()) << frame;
        for (float s : shares) EXPECT_FLOAT_EQ(s, share) << frame << " s a frame";
        up(0, 500, 1500);
        frames(3);
    }
    h.recorder.clear();
    // The frame length is still 0.25 s from the last case, where a finger's share was 0.2.
    h.sim->tap(tapAt(1));  // a burst splats with the frames, at full strength
    frames(4);
    auto shares = dyeShares();
    ASSERT_FALSE(shares.empty());
    for (float s : shares) EXPECT_FLOAT_EQ(s, 1.0f);
}
