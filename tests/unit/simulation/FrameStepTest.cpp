// The frame step's pass order, grid sizes, the pool, and the rebuild — with GL off.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sys/Log.h"
#include "unit/simulation/SimHarness.h"

namespace {
using Names = std::vector<std::string>;

// The passes of one frame with a single solver step: 28 without borders, which go between
// DIVERGENCE and CLEAR. Of the two ADVECTION passes the first moves the velocity and the second
// the dye.
Names solverPasses(const Names& borders) {
    Names names = {"CURL", "VORTICITY", "DIVERGENCE"};
    names.insert(names.end(), borders.begin(), borders.end());
    names.push_back("CLEAR");
    for (int i = 0; i < 20; ++i) names.push_back("PRESSURE");
    names.insert(names.end(), {"GRADIENT_SUBTRACT", "ADVECTION", "ADVECTION", "DISPLAY"});
    return names;
}
}  // namespace

struct BorderCase {
    const char* borders;
    Names borderPasses;
    Names borderTargets;
};

class FrameStepOrder : public testing::TestWithParam<BorderCase> {};

TEST_P(FrameStepOrder, RunsTheSolverInOrderWithBordersAsSet) {
    SimHarness h(1080, 2340, false);
    h.setList("Fluid", "Borders", GetParam().borders);
    h.begin();
    // begin has already run one frame, so the record holds exactly one pass list.
    EXPECT_EQ(h.recorder.passNames(), solverPasses(GetParam().borderPasses));
    // The halves of a pair differ in the last letter, as in densityA, and swaps decide which one
    // is drawn to; cutting the letter leaves the pair's name.
    Names targets;
    for (const auto& entry : h.recorder.entries)
        if (entry.pass == "BORDER") targets.push_back(entry.targetName.substr(0, entry.targetName.size() - 1));
    EXPECT_EQ(targets, GetParam().borderTargets);
}

// Walls need no border pass, Connected treats the dye and then the velocity, No walls the velocity
// alone.
INSTANTIATE_TEST_SUITE_P(Borders, FrameStepOrder,
                         testing::Values(BorderCase{"Walls", {}, {}},
                                         BorderCase{"Connected", {"BORDER", "BORDER"}, {"density", "velocity"}},
                                         BorderCase{"No walls", {"BORDER"}, {"velocity"}}));

TEST(FrameStep, ASlowFrameSplitsItsTimeIntoBoundedSolverStepsAndDisplaysOnce) {
    struct Case { double frame; double speed; int steps; float dt; };
    // Frame time times speed is split evenly: 0.04 s at speed 1 makes two steps of 0.02, and 1/60
    // s at speed 3, which is 0.05, makes two of 0.025. The last case drops time: 0.25 s still
    // gives two steps of 0.025, so a long stall moves the fluid on by 0.05 and no more.
    for (auto c : {Case{1.0 / 60, 1, 1, 1.0f / 60}, Case{0.04, 0.5, 1, 0.02f}, Case{0.04, 1, 2, 0.02f},
                   Case{1.0 / 60, 3, 2, 0.025f}, Case{0.25, 1, 2, 0.025f}}) {
        SimHarness h(1080, 2340, false);
        h.set("Fluid", "Speed", c.speed);
        h.begin();
        h.host.setFixedFrameDelta(c.frame);
        h.recorder.clear();
        h.frame();
        Names names = h.recorder.passNames();
        auto count = [&](const char* pass) { return std::count(names.begin(), names.end(), pass); };
        EXPECT_EQ(count("DIVERGENCE"), c.steps) << c.frame << " s at speed " << c.speed;
        EXPECT_EQ(count("ADVECTION"), 2 * c.steps) << c.frame;
        EXPECT_EQ(count("DISPLAY"), 1) << c.frame;
        // The material keeps what was bound last, so this reads the final step's dt.
        EXPECT_NEAR(h.sim->smat->getFloat("dt"), c.dt, 1e-6) << c.frame << " s at speed " << c.speed;
    }
}

TEST(FrameStep, GyrosensorAddsTheTiltSplatFirst) {
    SimHarness h(1080, 2340, false);
    h.set("Device", "Gyrosensor", true);
    h.begin();
    Names expected = solverPasses({});
    // The tilt's push comes before CURL, so the solver works on it in the same frame.
    expected.insert(expected.begin(), "SPLAT");
    EXPECT_EQ(h.recorder.passNames(), expected);
    // No effect layer was made, so the display shows the dye.
    EXPECT_EQ(h.recorder.entries.back().parameters.count("uSource"), 1u);
    EXPECT_EQ(h.sim->smat->getTarget("uSource"), &h.sim->density->Get());
}

TEST(FrameStep, AWidthChangeOnlyRebuildsAndTheNextFrameRunsNormally) {
    SimHarness h(1080, 2340, false);
    h.begin();
    h.recorder.clear();
    // Swapping width and height turns the screen; the frame that notices it rebuilds and runs no
    // solver pass.
    Screen::setOverride(2340, 1080);
    h.frame();
    // The rebuild's only draws carry the dye, the shown picture and the velocity over to the new grids.
    EXPECT_EQ(h.recorder.passNames(), (std::vector<std::string>{"RESAMPLE", "RESAMPLE", "RESAMPLE"}));
    EXPECT_EQ(h.sim->density->width(), 1536);
    h.recorder.clear();
    h.frame();
    EXPECT_EQ(h.recorder.passNames(), solverPasses({}));
}

TEST(FrameStep, TheDisplayComposesIntoResultAndTheFixedStepShowsIt) {
    SimHarness h(1080, 2340, false);
    h.begin();
    const auto& last = h.recorder.entries.back();
    EXPECT_EQ(last.target, h.sim->result.get());
    h.frame();  // the first frame has no fixed step yet
    EXPECT_EQ(h.plane->material().getTarget("_MainTex"), h.sim->result.get());
}

TEST(FrameStep, PoolHoldsNothingAfterAFrameAndDoesNotGrow) {
    SimHarness h(1080, 2340, false);
    h.begin();
    // Taken after the first frame, when the targets a frame borrows have been made; later frames
    // must reuse them.
    size_t size = RenderTargetPool::size();
    for (int i = 0; i < 5; ++i) h.frame();
    EXPECT_EQ(RenderTargetPool::size(), size);
    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
}

TEST(FrameStep, TheSweepReturnsAStragglerWithinFiveSeconds) {
    SimHarness h(1080, 2340, false);
    h.begin();
    // Borrowed here and not given back, so it stays held until the sweep releases it.
    RenderTarget& straggler = h.sim->GetTempRT(64, 36, true);
    ASSERT_TRUE(RenderTargetPool::isHeld(&straggler));
    for (int i = 0; i < 5 * 60 + 2; ++i) h.frame();
    EXPECT_FALSE(RenderTargetPool::isHeld(&straggler));
}

struct GridCase {
    int screenW, screenH;
    nlohmann::ordered_json resolution;
    nlohmann::ordered_json complexity;
    int dyeW, dyeH, simW, simH;
    // Long side over short side, so 2340 / 1080 in both orientations.
    float aspect;
};

class GridSizes : public testing::TestWithParam<GridCase> {};

TEST_P(GridSizes, FollowTheScreenAndTheLists) {
    const auto& c = GetParam();
    SimHarness h(c.screenW, c.screenH, false);
    h.setList("Fluid", "Resolution", c.resolution);
    h.setList("Fluid", "Complexity", c.complexity);
    h.sim->resChanged();
    EXPECT_EQ(h.sim->density->width(), c.dyeW);
    EXPECT_EQ(h.sim->density->height(), c.dyeH);
    EXPECT_EQ(h.sim->result->width(), c.dyeW);
    EXPECT_EQ(h.sim->velocity->width(), c.simW);
    EXPECT_EQ(h.sim->velocity->height(), c.simH);
    EXPECT_EQ(h.sim->pressure->height(), c.simH);
    EXPECT_FLOAT_EQ(h.sim->aspectRatio, c.aspect);
    EXPECT_EQ(h.sim->velocity->A->format(), RenderTextureFormat::RGHalf);
    EXPECT_EQ(h.sim->pressure->B->format(), RenderTextureFormat::RHalf);
    EXPECT_EQ(h.sim->density->A->name(), "densityA");
}

// The option sets the long side and the short one follows the screen, cut to whole pixels: 1536 *
// 1080 / 2340 = 708.9 gives 708. Resolution 0 gives the default 1024, while Complexity 0 is raised
// to 1. 1e30 is limited to 4096, and 4096 * 1080 / 2340 = 1890.5 gives 1890. For 3000 by 16 the
// solver's short side would be 128 * 16 / 3000 = 0.68 and is lifted to 1.
INSTANTIATE_TEST_SUITE_P(Screens, GridSizes,
                         testing::Values(GridCase{1080, 2340, 1536, 128, 708, 1536, 59, 128, 2340.0f / 1080},
                                         GridCase{2340, 1080, 1536, 128, 1536, 708, 128, 59, 2340.0f / 1080},
                                         GridCase{800, 800, 1536, 64, 1536, 1536, 64, 64, 1.0f},
                                         GridCase{800, 800, 0, 64, 1024, 1024, 64, 64, 1.0f},
                                         // No side below one pixel or beyond 4096, whatever the
                                         // option or the window shape.
                                         GridCase{1080, 2340, 1e30, 0, 1890, 4096, 1, 1, 2340.0f / 1080},
                                         GridCase{1080, 2340, -5, -1e30, 1, 1, 1, 1, 2340.0f / 1080},
                                         GridCase{3000, 16, 1536, 128, 1536, 8, 128, 1, 187.5f},
                                         GridCase{1400, 20, 1536, 64, 1536, 21, 64, 1, 70.0f}));

TEST(RenderTargets, ExtremeShapesBorrowNoTargetBelowOnePixel) {
    // So flat a window leaves few pixels on the short side, where a target size worked out from it
    // could round down to 0.
    SimHarness h(3000, 16, false);
    h.set("Bloom", "Enabled", true);
    h.set("Sunrays", "Enabled", true);
    h.set("Flare", "Enabled", true);
    h.begin();
    h.frame();
    for (const auto& entry : h.recorder.entries) {
        EXPECT_GE(entry.width, 1) << entry.pass;
        EXPECT_GE(entry.height, 1) << entry.pass;
    }
    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
}

TEST(RenderTargetPool, TheSweepFreesSizesOfEarlierWindows) {
    // The pool is shared by the tests of the process, so leftovers would distort the sizes
    // compared below.
    RenderTargetPool::clear();
    SimHarness h(1080, 2340, false);
    h.set("Bloom", "Enabled", true);
    h.begin();
    for (int i = 0; i < 3; ++i) h.frame();
    const size_t steady = RenderTargetPool::size();
    // Ends on the starting width, so the pool has to return to the size measured before.
    for (int width : {1000, 900, 800, 1080}) {
        Screen::setOverride(width, 2340);
        for (int i = 0; i < 3; ++i) h.frame();
    }
    // Each rebuild lets go of the old size's targets at once, without waiting for a sweep.
    EXPECT_EQ(RenderTargetPool::size(), steady);
    // Eleven seconds at 60 frames, well past the five within which a straggler comes back; the
    // sweeps must leave the steady size as it was.
    for (int i = 0; i < 11 * 60; ++i) h.frame();
    EXPECT_EQ(RenderTargetPool::size(), steady);
}

TEST(GridSizes, MissingResolutionGivesTheDefaultLongSide) {
    SimHarness h(1000, 500, false);
    (*h.settings.settingsObj)["sections"]["Fluid"].erase("Resolution");
    h.sim->resChanged();
    EXPECT_EQ(h.sim->density->width(), 1024);
    // Half of 1024, as the screen is 1000 by 500.
    EXPECT_EQ(h.sim->density->height(), 512);
}

TEST(RenderTargets, TemporaryTargetsAreOrientedToTheScreen) {
    struct Case { int w, h; int expectW, expectH; };
    // 64 by 36 is asked for each time: a wide screen keeps it, a tall one swaps the sides, and a
    // square one counts as tall.
    for (auto c : {Case{1920, 1080, 64, 36}, Case{1080, 1920, 36, 64}, Case{900, 900, 36, 64}}) {
        SimHarness h(c.w, c.h, false);
        RenderTarget& t = h.sim->GetTempRT(64, 36, true);
        EXPECT_EQ(t.width(), c.expectW);
        EXPECT_EQ(t.height(), c.expectH);
        EXPECT_EQ(t.format(), RenderTextureFormat::ARGBHalf);
        EXPECT_EQ(t.name().rfind("TempBuffer", 0), 0u);
        EXPECT_EQ(h.sim->GetTempRT(64, 36, false).format(), RenderTextureFormat::RGHalf);
        // The targets borrowed above were not given back; clearing keeps them out of the next
        // case.
        RenderTargetPool::clear();
    }
}

TEST(RenderTargets, DoubleBufferSwapsAndReportsA) {
    // A global switch: the pair is made with the GPU off, and the switch goes back on at the end
    // for the tests that follow.
    GpuEnabled::set(false);
    RenderTextureDoubleBuffered pair(4, 3, 0, RenderTextureFormat::RHalf, "p");
    EXPECT_EQ(&pair.Get(), pair.A.get());
    pair.Swap();
    EXPECT_EQ(&pair.Get(), pair.B.get());
    EXPECT_EQ(pair.width(), 4);
    EXPECT_EQ(pair.height(), 3);
    pair.Swap();
    EXPECT_EQ(&pair.Get(), pair.A.get());
    GpuEnabled::set(true);
}

TEST(RenderTargets, AFailedPairNamesItsSizeAndName) {
    GpuEnabled::set(false);
    // The nearest sides outside the valid range, one below and one above.
    for (int side : {0, RenderTarget::maxSide() + 1}) {
        try {
            RenderTextureDoubleBuffered pair(side, 1, 0, RenderTextureFormat::RGHalf, "velocity");
            ADD_FAILURE() << "no exception for " << side;
        } catch (const CustomException& e) {
            EXPECT_EQ(e.what(), "Try to create RenderTexture A with width: " + std::to_string(side) + "height:1velocity");
        }
    }
    GpuEnabled::set(true);
}

TEST(Rebuild, WithoutASavedPictureLogsAndBindsTheBuiltInTest) {
    SimHarness h(1080, 2340, false);
    Log::Capture log;
    h.sim->resChanged();
    EXPECT_TRUE(log.contains("No saved background image found. Use default."));
    // Checked first, or two null pointers would pass as equal below.
    ASSERT_NE(h.sim->smat->getImage("_background"), nullptr);
    EXPECT_EQ(h.sim->smat->getImage("_background"), h.sim->backgroundTexture());
}

TEST(Rebuild, ResetsTimersAndFindsEveryPass) {
    SimHarness h(1080, 2340, false);
    h.sim->colorUpdateTimer = 3;
    h.sim->timeBetweenBigExplosions = 2;
    h.sim->resChanged();
    EXPECT_EQ(h.sim->colorUpdateTimer, 0);
    EXPECT_EQ(h.sim->timeBetweenBigExplosions, 0);
    EXPECT_EQ(h.sim->smat->shader().passCount(), 21);  // the twenty of the frame and the rebuild's resampling
    for (int pass : {h.sim->passDisplay, h.sim->passSplat, h.sim->passFlareFinal, h.sim->blurPass, h.sim->passBorder})
        EXPECT_GE(pass, 0);
    EXPECT_EQ(h.sim->smat->shader().passName(h.sim->bloomBlur), "BLOOM_BLUR_SHADER");
    // The rebuild remembers the width it was made for, against which a later change shows.
    EXPECT_EQ(h.sim->widthBefore, 1080);
}
