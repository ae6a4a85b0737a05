// The quality governor against a scripted frame clock: each rung has its own frame time, as a GPU
// of a given speed gives, and the governor is fed frame by frame for a stretch of time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "simulation/QualityGovernor.h"

namespace {
struct Trace {
    std::vector<int> rungs;  // the rung after each change
    std::vector<double> at;  // seconds into the run of each change
    double secondsAtRung0 = 0;
    double seconds = 0;
};

// Feeds `seconds` of frames; frameTime(rung) is how long a frame takes at that rung.
template <class FrameTime>
Trace run(QualityGovernor& governor, double seconds, int deepest, FrameTime frameTime, int fps = 60) {
    Trace trace;
    while (trace.seconds < seconds) {
        float dt = frameTime(governor.rung());
        if (governor.rung() == 0) trace.secondsAtRung0 += dt;
        trace.seconds += dt;
        if (governor.frame(dt, fps, deepest)) {
            trace.rungs.push_back(governor.rung());
            trace.at.push_back(trace.seconds);
        }
    }
    return trace;
}

// A GPU that holds 60 frames a second only `fastFrom` rungs down; above that each rung costs more.
auto gpu(int fastFrom) {
    return [fastFrom](int rung) { return rung >= fastFrom ? 1 / 60.0f : 1 / 60.0f + 0.012f * (fastFrom - rung); };
}
}  // namespace

TEST(QualityGovernor, SlowFramesStepDownOneRungAboutEverySecondUntilOnTime) {
    QualityGovernor governor;
    Trace trace = run(governor, 3.0, 5, gpu(2));
    EXPECT_EQ(trace.rungs, (std::vector<int>{1, 2}));
    EXPECT_EQ(governor.rung(), 2);
    // Not before a second of late frames, and never below the last rung.
    QualityGovernor slow;
    EXPECT_TRUE(run(slow, 0.9, 5, gpu(9)).rungs.empty());
    run(slow, 30, 3, gpu(9));
    EXPECT_EQ(slow.rung(), 3);
}

TEST(QualityGovernor, FramesOnTimeStepBackUpToTheUsersChoice) {
    QualityGovernor governor;
    run(governor, 8, 4, gpu(3));
    ASSERT_EQ(governor.rung(), 3);
    // The scene got lighter (the fluid calmed, an effect went off): every rung is fast now.
    Trace trace = run(governor, 30, 4, gpu(0));
    EXPECT_EQ(trace.rungs, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(governor.rung(), 0);
}

TEST(QualityGovernor, DoesNotFlapBetweenARungTooSlowAndOneThatHolds) {
    QualityGovernor governor;
    Trace trace = run(governor, 300, 4, gpu(1));
    ASSERT_GE(trace.rungs.size(), 3u);
    EXPECT_EQ(trace.rungs[0], 1);
    // Each retry of the slow rung comes after a longer wait than the one before, up to the longest.
    double lastGap = 0;
    for (size_t i = 2; i < trace.rungs.size(); i += 2) {
        EXPECT_EQ(trace.rungs[i - 1], 0);
        EXPECT_EQ(trace.rungs[i], 1);
        double gap = trace.at[i - 1] - trace.at[i - 2];
        EXPECT_GE(gap, std::min(1.8 * lastGap, double(QualityGovernor::longestStepUpWait))) << "retry " << i / 2;
        lastGap = gap;
    }
    EXPECT_LE(trace.rungs.size(), 16u);
    EXPECT_LT(trace.secondsAtRung0, 0.05 * trace.seconds);
    EXPECT_EQ(governor.rung(), 1);
}

TEST(QualityGovernor, OneSlowFrameOrAStallIsNoReasonToStep) {
    QualityGovernor governor;
    // A quarter-second stall every two seconds (a garbage collection, a tab switch back).
    int frames = 0;
    Trace trace = run(governor, 20, 4, [&](int) { return ++frames % 120 == 0 ? 0.25f : 1 / 60.0f; });
    EXPECT_TRUE(trace.rungs.empty());
}

TEST(QualityGovernor, JudgesAgainstTheFrameRateAskedFor) {
    // 30 ms frames hold a target of 30 frames a second but not one of 60.
    auto steady = [](int) { return 0.030f; };
    QualityGovernor at30, at60;
    EXPECT_TRUE(run(at30, 10, 4, steady, 30).rungs.empty());
    EXPECT_FALSE(run(at60, 10, 4, steady, 60).rungs.empty());
}

TEST(QualityGovernor, OffNeverStepsAndTurningItOffReturnsToTheUsersChoice) {
    QualityGovernor governor;
    EXPECT_TRUE(run(governor, 30, 0, gpu(9)).rungs.empty());
    EXPECT_EQ(governor.rung(), 0);
    run(governor, 5, 4, gpu(9));
    ASSERT_GT(governor.rung(), 0);
    EXPECT_TRUE(governor.frame(0.1f, 60, 0));
    EXPECT_EQ(governor.rung(), 0);
    // A shorter ladder (a lower resolution chosen) clamps the rung at once.
    run(governor, 10, 4, gpu(9));
    ASSERT_EQ(governor.rung(), 4);
    EXPECT_TRUE(governor.frame(0.1f, 60, 2));
    EXPECT_EQ(governor.rung(), 2);
}
