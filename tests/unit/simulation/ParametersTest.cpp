// What each operation binds on the pass material, with the values of worked examples — GL off.
#include <gtest/gtest.h>

#include <cmath>

#include "unit/simulation/SimHarness.h"

namespace {
// Searches from the end, so of several passes with the same name the latest is returned; nullptr
// means it did not run. The pointer leads into the recorder's entries, so use it before the next
// draw or clear.
const PassRecorder::Entry* lastPass(const SimHarness& h, const std::string& pass) {
    for (auto it = h.recorder.entries.rbegin(); it != h.recorder.entries.rend(); ++it)
        if (it->pass == pass) return &*it;
    return nullptr;
}
// Throws if the parameter is missing or was bound as another type, which fails the test.
float floatAt(const PassRecorder::Entry& e, const std::string& name) { return std::get<float>(e.parameters.at(name)); }

// dx and dy are the way the finger has come: it was at x - dx before, so a positive dx is a move
// to the right.
Finger fingerAt(float x, float y, float dx = 0, float dy = 0) {
    Finger f;
    f.currentPosition = {x, y};
    f.previousPosition = {x - dx, y - dy};
    return f;
}
}  // namespace

TEST(StandingParameters, FollowTheSettings) {
    struct Case { const char* borders; float noWalls; bool invert; float dir; const char* background; int img, useColor; };
    // Connected and No walls both give _NoWalls 1, and Nothing as background sets neither of the
    // two flags.
    for (auto c : {Case{"Walls", 0, false, 1, "Image", 1, 0}, Case{"Connected", 1, true, -1, "Color", 0, 1},
                   Case{"No walls", 1, false, 1, "Nothing", 0, 0}}) {
        SimHarness h(1080, 2340, false);
        h.setList("Fluid", "Borders", c.borders);
        h.set("Fluid", "Invert direction", c.invert);
        h.set("Background", "Type", {{"name", c.background}, {"value", c.background}});
        h.set("Background", "Color", "#FF8000");
        h.set("Fluid", "Vorticity", 42);
        h.sim->resChanged();
        const Material& m = *h.sim->smat;
        EXPECT_EQ(m.getFloat("_NoWalls"), c.noWalls) << c.borders;
        EXPECT_EQ(m.getFloat("dir"), c.dir);
        EXPECT_EQ(m.getInt("_backgroundImg"), c.img) << c.background;
        EXPECT_EQ(m.getInt("_useBackgroundColor"), c.useColor);
        // 80 in hex is 128, hence 128 / 255 for green.
        EXPECT_EQ(m.getColor("_backgroundColor"), Color(1, 128 / 255.0f, 0, 1));
        EXPECT_EQ(m.getFloat("curl"), 42);
        EXPECT_EQ(m.getVector("dyeTexelSize"), Vector4(1.0f / 708, 1.0f / 1536));
    }
}

TEST(StandingParameters, PositionGradientTextureStaysBoundAfterLeavingTheMode) {
    SimHarness h(1080, 2340, false);
    h.set("Color", "Type", {{"name", "Pos. based gradient"}, {"value", "posBased"}});
    h.set("Color", "Pos. based gradient", {{"index", "3"}});
    h.sim->resChanged();
    const Texture* bound = h.sim->smat->getImage("_colorTex");
    ASSERT_NE(bound, nullptr);
    h.set("Color", "Type", {{"name", "Gradient"}, {"value", "colorGradient"}});
    // Leaving the mode does not unbind the texture, but an index with no picture does, as 99 shows
    // further down.
    h.sim->setShaderParams();
    EXPECT_EQ(h.sim->smat->getImage("_colorTex"), bound);
    h.set("Color", "Type", {{"name", "Pos. based gradient"}, {"value", "posBased"}});
    h.set("Color", "Pos. based gradient", {{"index", "99"}});
    h.sim->setShaderParams();
    EXPECT_EQ(h.sim->smat->getImage("_colorTex"), nullptr);
}

// The simulation follows what its own settings announce: a saved value is uploaded, a preset's
// sections rebuild the grids; another settings component's saves are not its business, and a save
// before the material exists uploads nothing.
TEST(StandingParameters, FollowWhatTheirSettingsAnnounce) {
    SimHarness h(1080, 2340, false);
    // Saving before resChanged has made a material must neither throw nor make one.
    EXPECT_NO_THROW(h.settings.saveSettings());
    EXPECT_FALSE(h.sim->hasMaterial());
    h.sim->resChanged();
    h.set("Fluid", "Vorticity", 7);
    h.settings.saveValue("Fluid", "Vorticity");
    EXPECT_EQ(h.sim->smat->getFloat("curl"), 7);

    NavierStokesSettings other;
    // A copy of the document in a second component, so the 99 can be kept out only by who sent the
    // announcement.
    other.settingsObj = std::make_unique<NavierStokesSettings::Json>(*h.settings.settingsObj);
    (*other.settingsObj)["sections"]["Fluid"]["Vorticity"]["current"] = 99;
    other.saveSettings();
    EXPECT_EQ(h.sim->smat->getFloat("curl"), 7);

    h.setList("Fluid", "Resolution", 512);
    h.settings.sectionsReplaced(false);
    // 512 * 1080 / 2340 = 236.3, cut to 236: the grids were rebuilt, not just the parameters
    // uploaded.
    EXPECT_EQ(h.sim->smat->getVector("dyeTexelSize"), Vector4(1.0f / 236, 1.0f / 512));
}

TEST(StandingParameters, TimeStepIsSpeedTimesFrameTime) {
    SimHarness h(1080, 2340, false);
    h.set("Fluid", "Speed", 0.5);
    h.begin();
    h.frame();
    EXPECT_NEAR(h.sim->smat->getFloat("dt"), 0.5 / 60, 1e-6);
}

TEST(Durabilities, GiveClearValueAndDissipations) {
    struct Case { double force, dye, movement; float value, dyeDissipation, velDissipation; };
    // The expected numbers follow from the settings: the whole part of the force is taken from 1,
    // so 0.5 still gives 1; the whole part of the dye is taken from 4, so 2.7 gives 4 - 2 = 2; the
    // movement is taken uncut from 2.2, so 0.99 gives 1.21.
    for (auto c : {Case{1, 2.7, 0.99, 0, 2, 1.21f}, Case{0, 4, 2, 1, 0, 0.2f}, Case{0.5, 0, 0.2, 1, 4, 2.0f}}) {
        SimHarness h(1080, 2340, false);
        h.set("Fluid", "Force durability", c.force);
        h.set("Fluid", "Durability", c.dye);
        h.set("Fluid", "Movement durability", c.movement);
        h.begin();
        EXPECT_EQ(floatAt(*lastPass(h, "CLEAR"), "value"), c.value);
        auto& advections = h.recorder.entries;
        std::vector<const PassRecorder::Entry*> adv;
        for (auto& e : advections)
            if (e.pass == "ADVECTION") adv.push_back(&e);
        // Guards the two indexes below; the velocity is advected first and the dye second.
        ASSERT_EQ(adv.size(), 2u);
        EXPECT_NEAR(floatAt(*adv[0], "dissipation"), c.velDissipation, 1e-6);
        EXPECT_EQ(floatAt(*adv[0], "isVel"), 1);
        EXPECT_EQ(floatAt(*adv[1], "dissipation"), c.dyeDissipation);
        EXPECT_EQ(floatAt(*adv[1], "isVel"), 0);
        EXPECT_EQ(adv[1]->targetName.substr(0, 7), "density");
    }
}

TEST(Splats, VelocitySplatCentreAndForce) {
    SimHarness h(1080, 2340, false);
    h.set("Fluid", "Splat Force", 1);
    h.set("Fluid", "Size", 0.4);
    h.set("Fluid", "Intensity", 0.7);
    h.sim->resChanged();
    // The middle of a 1080 by 2340 screen, so the centre is 0.5, 0.5; the finger went 108 to the
    // right, a tenth of the width, and the force comes out negative, against that move.
    h.sim->velocitySplash(fingerAt(540, 1170, 108, 0));
    const auto& e = h.recorder.entries.back();
    EXPECT_EQ(e.targetName.substr(0, 8), "velocity");
    EXPECT_EQ(std::get<Vector4>(e.parameters.at("targetPoint")), Vector4(0.5f, 0.5f));
    EXPECT_EQ(std::get<Vector4>(e.parameters.at("color")), Vector4(-5, 0, 0, 0));
    // Size over 100: 0.4 gives 0.004.
    EXPECT_FLOAT_EQ(floatAt(e, "radius"), 0.004f);
    EXPECT_FLOAT_EQ(floatAt(e, "_SplatIntensity"), 0.7f);
    EXPECT_EQ(floatAt(e, "landscape"), 0);
    EXPECT_EQ(std::get<int>(e.parameters.at("densitySplash")), 0);
}

TEST(Splats, ForceTouchScalesTheRadiusByPressure) {
    SimHarness h(1080, 2340, false);
    h.set("Device", "Force Touch", true);
    h.set("Fluid", "Size", 1);
    h.sim->resChanged();
    // The factor is pressure / 3 held between 0.2 and 1: 1.5 gives 0.5, 6 would give 2 and stops
    // at 1, 0.3 would give 0.1 and is raised to 0.2. No pressure at all still leaves a splat.
    for (auto [pressure, factor] : {std::pair{1.5f, 0.5f}, {6.0f, 1.0f}, {0.3f, 0.2f}, {0.0f, 0.2f}}) {
        Finger f = fingerAt(10, 10);
        f.pressure = pressure;
        h.sim->velocitySplash(f);
        EXPECT_FLOAT_EQ(h.sim->smat->getFloat("radius"), 0.01f * factor) << pressure;
    }
}

TEST(Splats, DyeSplatKeepsTheVelocitySplatsShapeAndAddsColour) {
    SimHarness h(1080, 2340, false);
    h.sim->resChanged();
    Finger f = fingerAt(100, 200, 5, 5);
    h.sim->Splat(f, "default");
    // One Splat makes two draws, velocity first and dye second; the size is asserted because both
    // are indexed below.
    ASSERT_EQ(h.recorder.entries.size(), 2u);
    const auto& dye = h.recorder.entries[1];
    EXPECT_EQ(dye.targetName.substr(0, 7), "density");
    EXPECT_EQ(std::get<int>(dye.parameters.at("densitySplash")), 1);
    EXPECT_EQ(dye.parameters.at("targetPoint"), h.recorder.entries[0].parameters.at("targetPoint"));
    // A Color here, where the velocity splat binds its force as a Vector4 under the same name.
    EXPECT_TRUE(std::holds_alternative<Color>(dye.parameters.at("color")));
}

TEST(Splats, TiltPushesFromTheCentreWithTenTimesTheRadius) {
    SimHarness h(1080, 2340, false);
    h.set("Device", "Gyro force", 1);
    h.set("Fluid", "Splat Force", 1);
    h.set("Fluid", "Size", 0.4);
    h.sim->resChanged();
    h.sim->SetForce(1, 0);
    const auto& e = h.recorder.entries.back();
    EXPECT_EQ(std::get<Vector4>(e.parameters.at("color")), Vector4(-0.5f, 0, 0, 0));
    EXPECT_EQ(std::get<Vector4>(e.parameters.at("targetPoint")), Vector4(0.5f, 0.5f));
    // 0.4 / 100 = 0.004 as for a finger, times ten.
    EXPECT_FLOAT_EQ(floatAt(e, "radius"), 0.04f);
    EXPECT_EQ(floatAt(e, "_SplatIntensity"), 1);
}

TEST(Splats, SplashMovesTheLastPositionAndStartsOneBurst) {
    SimHarness h(1080, 1920, false);
    h.begin();
    h.recorder.clear();
    Finger f = fingerAt(500, 500);
    h.sim->Splat(f, "splash");
    // Splat changes the caller's finger: its previousPosition moves by up to a tenth of the screen
    // on each axis, 108 of 1080 and 192 of 1920, with the upper bound left out.
    Vector2 offset = f.previousPosition - f.currentPosition;
    EXPECT_GE(offset.x, -108);
    EXPECT_LT(offset.x, 108);
    EXPECT_GE(offset.y, -192);
    EXPECT_LT(offset.y, 192);
    EXPECT_EQ(h.recorder.passNames(), (std::vector<std::string>{"SPLAT", "SPLAT"}));  // i = 0 at once
}
