/*
 * Tests how TouchAutoPilot builds its simulated fingers, moves them along curves and waits before
 * it starts. Most tests call initialize and advance directly, overwriting control points and speed
 * to get exact positions. The last one runs host frames instead, so that the component's own delay
 * decides when movement begins.
 */
#include <gtest/gtest.h>

#include "input/TouchAutoPilot.h"
#include "platform/gpu/Screen.h"
#include "platform/sys/Random.h"
#include "support/ManualHost.h"

namespace {
struct AutoPilotFixture : ::testing::Test, ManualHost {
    TouchAutoPilot* pilot = nullptr;
    AutoPilotFixture() : ManualHost("Main", 0.1) {
        // The screen size bounds the random points, so it is fixed before any finger is built.
        Screen::setOverride(1080, 1920);
        Random::seed(3);
        pilot = &scene.createObject("Main Camera").addComponent<TouchAutoPilot>();
        scene.activate();
    }
    ~AutoPilotFixture() override { Screen::clearOverride(); }
};
}  // namespace

TEST_F(AutoPilotFixture, InitializeBuildsParallelListsOfFingersInsideTheScreen) {
    pilot->initialize(3);
    ASSERT_EQ(pilot->fingers.size(), 3u);
    EXPECT_EQ(pilot->a.size(), 3u);
    EXPECT_EQ(pilot->progress, std::vector<float>(3, 0.0f));
    for (size_t k = 0; k < 3; ++k) {
        const Finger& f = pilot->fingers[k];
        EXPECT_EQ(f.index, static_cast<int>(k) + 1);
        EXPECT_EQ(f.pressure, 1);
        EXPECT_EQ(f.startPosition, f.currentPosition);
        for (Vector2 p : {pilot->a[k], pilot->b[k], pilot->c[k], f.currentPosition}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 1079);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 1919);
            EXPECT_EQ(p.x, static_cast<int>(p.x)) << "whole pixels";
        }
    }
    // The list still holds fingers from the call before, so an empty result also shows that
    // initialize replaces them.
    for (int none : {0, -2}) {
        pilot->initialize(none);
        EXPECT_TRUE(pilot->fingers.empty());
    }
}

TEST_F(AutoPilotFixture, AStepMovesAlongTheQuadraticCurve) {
    pilot->initialize(1);
    pilot->a[0] = {0, 0};
    pilot->b[0] = {100, 0};
    pilot->c[0] = {100, 100};
    pilot->speed = 0.5f;
    Vector2 before = pilot->fingers[0].currentPosition;
    // x = 2 · 0.5 · 0.5 · 100 + 0.25 · 100 = 75 and y = 0.25 · 100 = 25.
    pilot->advance(1.0f);  // t = 0.5
    const Finger& f = pilot->fingers[0];
    EXPECT_EQ(f.previousPosition, before);
    EXPECT_FLOAT_EQ(f.currentPosition.x, 75);  // (1-t)^2 a + 2(1-t)t b + t^2 c
    EXPECT_FLOAT_EQ(f.currentPosition.y, 25);
    EXPECT_FLOAT_EQ(f.age, 1.0f);
}

TEST_F(AutoPilotFixture, AFrameLongerThanOneOverSpeedStartsAFreshCurveAtItsBeginning) {
    pilot->initialize(1);
    pilot->c[0] = {321, 654};
    pilot->speed = 0.3f;
    pilot->advance(4.0f);  // 1.2 of a curve
    // The surplus 0.2 is dropped, not carried into the new curve.
    EXPECT_EQ(pilot->progress[0], 0);
    EXPECT_EQ(pilot->a[0], Vector2(321, 654));
    EXPECT_EQ(pilot->fingers[0].currentPosition, Vector2(321, 654)) << "t = 0 is the old end point";
}

TEST_F(AutoPilotFixture, NothingMovesUntilOneAndAHalfSecondsAfterTheFirstRun) {
    pilot->initialize(2);
    Vector2 start = pilot->fingers[0].currentPosition;
    // Fifteen frames of 0.1 s span only 1.4 s from the first to the last, just short of the delay.
    frames(15);  // 1.5 s of frames, the first one starts it
    EXPECT_FALSE(pilot->started);
    EXPECT_EQ(pilot->fingers[0].currentPosition, start);
    host.runFrame();
    host.runFrame();
    EXPECT_TRUE(pilot->started);
    EXPECT_NE(pilot->fingers[0].currentPosition, start);
}
