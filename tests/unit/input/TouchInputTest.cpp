#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/gpu/Screen.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayMetrics.h"
#include "support/CanvasHost.h"
#include "support/SdlEvents.h"

namespace {

// A 1000 x 2000 screen of unknown density (scaling factor 1) and a hand-driven clock.
struct TouchFixture : ::testing::Test {
    // The callbacks set on it capture the fixture, which owns it, so they cannot outlast what they
    // use.
    TouchInput touch;
    double now = 0;
    std::vector<Finger> taps;

    void SetUp() override {
        Screen::setOverride(1000, 2000);
        DisplayMetrics::setOverride(0);
        touch.setTimeSource([this] { return now; });
        touch.onTap = [this](const Finger& f) { taps.push_back(f); };
    }
    void TearDown() override {
        Screen::clearOverride();
        DisplayMetrics::clearOverride();
        SDL_SetModState(KMOD_NONE);
    }
    void send(TouchInput::Phase phase, int id, Vector2 at) { touch.handleEvent(TouchInput::scriptedTouch(phase, id, at)); }
    // A press of `hold` seconds at one point, then `gap` seconds of pause.
    void tapAt(Vector2 at, double hold = 0.05, double gap = 0.1) {
        send(TouchInput::Phase::Down, 0, at);
        now += hold;
        send(TouchInput::Phase::Up, 0, at);
        now += gap;
    }
};

TEST_F(TouchFixture, FingersAdvancePerFixedStepInBottomLeftCoordinates) {
    send(TouchInput::Phase::Down, 0, {100, 1900});  // near the bottom left of the window
    now = 0.02;
    touch.fixedStep();
    ASSERT_EQ(touch.fingers().size(), 1u);
    // A copy, so it has to be fetched again after the next step.
    Finger f = touch.fingers()[0];
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(f.startPosition, Vector2(100, 100));
    EXPECT_EQ(f.movement(), Vector2(0, 0));

    // Two moves between steps: the step sees the whole way from its previous position.
    send(TouchInput::Phase::Move, 0, {150, 1850});
    send(TouchInput::Phase::Move, 0, {200, 1800});
    now = 0.04;
    touch.fixedStep();
    f = touch.fingers()[0];
    EXPECT_EQ(f.previousPosition, Vector2(100, 100));
    EXPECT_EQ(f.currentPosition, Vector2(200, 200));
    // Age runs from the press at 0, not from the first step at 0.02.
    EXPECT_FLOAT_EQ(f.age, 0.04f);
    touch.fixedStep();
    EXPECT_EQ(touch.fingers()[0].movement(), Vector2(0, 0));  // no move, no movement

    // A lifted finger is listed once more with its last movement, then dropped.
    send(TouchInput::Phase::Up, 0, {260, 1800});
    touch.fixedStep();
    ASSERT_EQ(touch.fingers().size(), 1u);
    EXPECT_TRUE(touch.fingers()[0].up);
    EXPECT_EQ(touch.fingers()[0].movement(), Vector2(60, 0));
    touch.fixedStep();
    EXPECT_TRUE(touch.fingers().empty());
    EXPECT_EQ(TouchInput::toWindowPixel(TouchInput::fromWindowPixel({3, 4})), Vector2(3, 4));
}

TEST_F(TouchFixture, TouchesTakeTheLowestFreeIndex) {
    send(TouchInput::Phase::Down, 5, {10, 10});  // scripted id 5 keeps index 5
    touch.handleEvent(SdlEvents::finger(SDL_FINGERDOWN, 0.5f, 0.5f, 777));
    touch.handleEvent(SdlEvents::finger(SDL_FINGERDOWN, 0.5f, 0.5f, 778));
    touch.fixedStep();
    std::vector<int> indices;
    for (const Finger& f : touch.fingers()) indices.push_back(f.index);
    EXPECT_EQ(indices, (std::vector<int>{5, 0, 1}));
    EXPECT_EQ(touch.fingers()[1].currentPosition, Vector2(500, 1000));
    EXPECT_EQ(touch.downCount(), 3);
}

// A series goes on while the next tap comes soon enough and close enough. A pause of 0.1 s
// continues it and 0.25 s ends it; an offset of (20, 10) continues it and 200 pixels end it.
TEST_F(TouchFixture, TapsCountUpWithinThresholdAndDistance) {
    for (int i = 0; i < 4; ++i) tapAt({500, 500});
    ASSERT_EQ(taps.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(taps[size_t(i)].tapCount, i + 1);
    EXPECT_EQ(taps[0].currentPosition, Vector2(500, 1500));

    struct Case { const char* what; double hold, gap; Vector2 second; int count; };
    for (const Case& c : {Case{"a pause longer than the threshold starts anew", 0.05, 0.25, {500, 500}, 1},
                          Case{"a second tap far away starts anew", 0.05, 0.1, {700, 500}, 1},
                          Case{"a second tap a little off continues", 0.05, 0.1, {520, 510}, 2}}) {
        taps.clear();
        // Keeps the cases apart: without this second of pause, the first tap could continue the
        // series of the case before.
        now += 1;
        tapAt({500, 500}, c.hold, c.gap);
        tapAt(c.second, c.hold, c.gap);
        ASSERT_EQ(taps.size(), 2u) << c.what;
        EXPECT_EQ(taps[1].tapCount, c.count) << c.what;
    }
}

TEST_F(TouchFixture, LongPressesAndDragsAreNoTaps) {
    // Held too long for a tap. The drag after it takes no time at all, so it can be refused for
    // its distance alone.
    tapAt({500, 500}, 0.3);
    send(TouchInput::Phase::Down, 0, {500, 500});
    send(TouchInput::Phase::Move, 0, {600, 500});
    send(TouchInput::Phase::Up, 0, {600, 500});
    EXPECT_TRUE(taps.empty());
    // On a dense screen the same 30 pixels are a smaller step: 200 / 400 dpi halves distances.
    DisplayMetrics::setOverride(400);
    EXPECT_FLOAT_EQ(TouchInput::scalingFactor(), 0.5f);
    send(TouchInput::Phase::Down, 0, {500, 500});
    // The lift is 60 pixels from the press, which the factor of 0.5 turns into 30, still near
    // enough for a tap.
    send(TouchInput::Phase::Up, 0, {560, 500});
    EXPECT_EQ(taps.size(), 1u);
    DisplayMetrics::setOverride(100);
    EXPECT_FLOAT_EQ(TouchInput::scalingFactor(), 2.0f);
}

TEST_F(TouchFixture, MouseIsFingerMinusOneAndRightButtonOrCtrlAddItsMirrorAsMinusTwo) {
    // The left button alone: one finger; a right press meanwhile belongs to no finger.
    touch.handleEvent(SdlEvents::mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    touch.handleEvent(SdlEvents::mouseButton(SDL_MOUSEBUTTONDOWN, 300, 400, SDL_BUTTON_RIGHT));
    touch.handleEvent(SdlEvents::mouseMotion(120, 220));
    touch.fixedStep();
    ASSERT_EQ(touch.fingers().size(), 1u);
    EXPECT_EQ(touch.fingers()[0].index, -1);
    EXPECT_EQ(touch.fingers()[0].currentPosition, Vector2(120, 1780));
    touch.handleEvent(SdlEvents::mouseButton(SDL_MOUSEBUTTONUP, 120, 220, SDL_BUTTON_RIGHT));
    touch.fixedStep();
    EXPECT_EQ(touch.downCount(), 1) << "the right button's release leaves the left's finger";
    touch.handleEvent(SdlEvents::mouseButton(SDL_MOUSEBUTTONUP, 120, 220));
    touch.fixedStep();
    touch.fixedStep();
    EXPECT_TRUE(touch.fingers().empty());

    // The right button, or Ctrl + left: -2 mirrors -1 about the centre and follows it.
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right button" : "Ctrl + left");
        Uint8 button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        SDL_SetModState(right ? KMOD_NONE : KMOD_LCTRL);
        touch.handleEvent(SdlEvents::mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, button));
        touch.handleEvent(SdlEvents::mouseMotion(200, 300));
        touch.fixedStep();
        ASSERT_EQ(touch.fingers().size(), 2u);
        EXPECT_EQ(touch.fingers()[0].index, -1);
        EXPECT_EQ(touch.fingers()[1].index, -2);
        EXPECT_EQ(touch.fingers()[1].currentPosition, Vector2(800, 300));  // window (800, 1700)
        EXPECT_EQ(touch.fingers()[1].movement(), Vector2(-100, 100));
        touch.handleEvent(SdlEvents::mouseButton(SDL_MOUSEBUTTONUP, 200, 300, button));
        touch.fixedStep();
        touch.fixedStep();
        EXPECT_TRUE(touch.fingers().empty());
    }

    // SDL's mouse copies of real touches are ignored: the finger events carry them.
    SDL_Event copy = SdlEvents::mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    copy.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(touch.handleEvent(copy));
}

TEST_F(TouchFixture, FingersKnowWhetherTheyAreOverTheInterface) {
    CanvasHost app;
    app.make("MenuBtn", nullptr, {900, 1900}, {100, 100}).addComponent<Button>();
    app.scene.activate();

    send(TouchInput::Phase::Down, 0, {950, 1950});
    send(TouchInput::Phase::Down, 1, {500, 1000});
    touch.fixedStep();
    EXPECT_TRUE(touch.fingers()[0].isOverInterface());
    EXPECT_FALSE(touch.fingers()[1].isOverInterface());
}

// The second argument of handleEvent tells that the interface has taken the event. There is no
// canvas in this test, so ownership can only come from that flag.
TEST_F(TouchFixture, APressTheInterfaceTookIsListedAsOwnedByItAndMakesNoTap) {
    auto event = [](TouchInput::Phase phase, Vector2 at) { return TouchInput::scriptedTouch(phase, 0, at); };
    // A quick press in place, which on the fluid would be a tap.
    touch.handleEvent(event(TouchInput::Phase::Down, {500, 1000}), true);
    touch.fixedStep();
    ASSERT_EQ(touch.fingers().size(), 1u);
    EXPECT_TRUE(touch.fingers()[0].onInterface);
    now += 0.05;
    touch.handleEvent(event(TouchInput::Phase::Up, {500, 1000}), true);
    EXPECT_TRUE(taps.empty());
    // Nor does it start a series: the next tap there counts 1.
    now += 0.05;
    // Near enough in time and place to continue a series, so a count of 1 proves that the earlier
    // press left none.
    tapAt({500, 1000});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].tapCount, 1);
    // A press the interface took stays its own when it slides off the control onto the fluid.
    touch.handleEvent(event(TouchInput::Phase::Down, {500, 1000}), true);
    touch.handleEvent(event(TouchInput::Phase::Move, {700, 1300}), true);
    touch.fixedStep();
    // A second step is needed because fingers lifted earlier are listed once more in the first;
    // only the held one remains.
    touch.fixedStep();
    ASSERT_EQ(touch.fingers().size(), 1u);
    EXPECT_TRUE(touch.fingers()[0].isOverInterface());
}

// Both events are handled before any step, yet the finger must not be lost: the following step
// still lists it.
TEST_F(TouchFixture, AScriptedTapIsADownAndUpAtOnePoint) {
    for (const SDL_Event& e : TouchInput::scriptedTap({250, 500})) touch.handleEvent(e);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].tapCount, 1);
    EXPECT_EQ(taps[0].index, 0);
    EXPECT_EQ(taps[0].currentPosition, Vector2(250, 1500));
    touch.fixedStep();
    EXPECT_EQ(touch.fingers().size(), 1u);  // the tap's finger is listed once, lifted
}

}  // namespace

TEST_F(TouchFixture, AtALowFrameRateAPressLiftedInTheNextFrameIsStillATap) {
    long long frame = 10;
    touch.setFrameSource([&frame] { return frame; });
    struct Case { double hold; int frames; bool tap; };
    // A quarter-second frame (4 fps) outlasts the threshold; two frame boundaries are a held finger.
    const Case cases[] = {{0.25, 0, true}, {0.25, 1, true}, {0.5, 2, false}, {0.1, 3, true}};
    for (const auto& c : cases) {
        taps.clear();
        send(TouchInput::Phase::Down, 0, {500, 500});
        now += c.hold;
        frame += c.frames;
        send(TouchInput::Phase::Up, 0, {500, 500});
        EXPECT_EQ(taps.size(), c.tap ? 1u : 0u) << c.hold << " s over " << c.frames << " frames";
        now += 1;  // no series
        frame += 10;
    }
    // A double tap at 4 fps: the second press comes in the frame after the first release.
    taps.clear();
    send(TouchInput::Phase::Down, 0, {500, 500});
    send(TouchInput::Phase::Up, 0, {500, 500});
    now += 0.25;
    ++frame;
    send(TouchInput::Phase::Down, 0, {500, 500});
    send(TouchInput::Phase::Up, 0, {500, 500});
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].tapCount, 2);
}
