// Adaptive quality on the simulation's own frame step: frames that come late (the engine's clock
// running free, as in the app, moved by hand here) step the grids down through the option lists and
// back up once frames come on time; each step rebuilds, and the fluid is carried over.
#include <gtest/gtest.h>

#include "SimHarness.h"

namespace {
// A free-running host whose frames each take `seconds` of work (the host paces the rest to 60).
struct FreeRunning : SimHarness {
    FreeRunning() : SimHarness(1080, 2340, false) { host.setFixedFrameDelta(std::nullopt); }
    void frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) {
            clock.advance(seconds);
            host.runFrame();
        }
    }
    int dyeLongSide() const { return std::max(sim->density->width(), sim->density->height()); }
    int simLongSide() const { return std::max(sim->velocity->width(), sim->velocity->height()); }
};
}  // namespace

TEST(AdaptiveQuality, LateFramesStepTheDyeThenTheSolverDownAndFramesOnTimeStepBackUp) {
    FreeRunning h;
    h.begin();
    ASSERT_EQ(h.dyeLongSide(), 1536);
    ASSERT_EQ(h.simLongSide(), 128);
    EXPECT_EQ(h.sim->adaptedNote(), "");

    h.frames(35, 0.03);  // with the pacing to 60, 21 frames a second, for 1.6 s
    EXPECT_EQ(h.dyeLongSide(), 1024);
    EXPECT_EQ(h.sim->adaptedNote(), "Adapted to 1024 to hold the frame rate");
    h.frames(150, 0.03);
    EXPECT_EQ(h.dyeLongSide(), 512) << "never below the list's lowest";
    EXPECT_LT(h.simLongSide(), 128) << "then the solver's grid";
    // The user's choice is untouched: the menu still shows it.
    EXPECT_EQ(h.settings.listValueFloat("Fluid", "Resolution"), 1536);

    h.frames(60 * 40, 0);  // frames on time for forty seconds
    EXPECT_EQ(h.dyeLongSide(), 1536);
    EXPECT_EQ(h.simLongSide(), 128);
    EXPECT_EQ(h.sim->adaptedNote(), "");
}

TEST(AdaptiveQuality, OffOrAtAFixedFrameTimeTheGridsStayAsTheSettingsSay) {
    {
        FreeRunning h;
        h.set("Device", "Adaptive quality", false);
        h.begin();
        h.frames(300, 0.05);
        EXPECT_EQ(h.dyeLongSide(), 1536);
        EXPECT_EQ(h.simLongSide(), 128);
    }
    {
        // A scripted run: its frame time is what it was asked for, not what the GPU manages.
        SimHarness h(1080, 2340, false);
        h.host.setFixedFrameDelta(0.1);
        h.begin();
        for (int i = 0; i < 100; ++i) h.frame();
        EXPECT_EQ(h.sim->density->height(), 1536);
    }
}

TEST(AdaptiveQuality, AStepRebuildsFromTheOldFieldsResampled) {
    FreeRunning h;
    h.begin();
    h.recorder.clear();
    h.frames(35, 0.03);
    ASSERT_EQ(h.dyeLongSide(), 1024);
    auto names = h.recorder.passNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "RESAMPLE"), 3) << "dye, the shown picture and velocity";
}
