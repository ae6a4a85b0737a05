// The post effects on llvmpipe: a dye picture is laid into a fluid at rest, one frame is composed
// with the effect on and once with it off, and the two displayed pictures are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "gpu/GpuTestContext.h"
#include "unit/simulation/SimHarness.h"

namespace {
struct Picture {
    int w = 0, h = 0;
    std::vector<float> rgba;
    float at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

// Dye grid coordinates (texels, origin at texel (0, 0)) to an RGB value.
using Pattern = std::function<Color(int x, int y)>;

Pattern disc(float cx, float cy, float r, Color c) {
    return [=](int x, int y) { return std::hypot(x + 0.5f - cx, y + 0.5f - cy) < r ? c : Color(0, 0, 0, 1); };
}

class EffectPictures : public testing::Test {
protected:
    // Portrait; "Low" gives a dye grid of 256 × 512, the centre of the screen at texel (128, 256).
    EffectPictures() : h((GpuTestContext::ensure(), 400), 800, true) {
        h.setList("Fluid", "Resolution", 512);
        h.begin();
    }

    void enable(const char* section, bool on) {
        h.set(section, "Enabled", on);
        h.sim->setShaderParams();  // as the menu's save does
    }

    void lay(const Pattern& pattern) {
        RenderTarget& dye = h.sim->density->Get();
        std::vector<float> px(static_cast<size_t>(dye.width()) * dye.height() * 4);
        for (int y = 0; y < dye.height(); ++y)
            for (int x = 0; x < dye.width(); ++x) {
                Color c = pattern(x, y);
                float* p = &px[(static_cast<size_t>(y) * dye.width() + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 1;
            }
        dye.upload(px);
        for (auto* v : {h.sim->velocity->A.get(), h.sim->velocity->B.get()}) v->clear(Color(0, 0, 0, 1));
    }

    // One frame over the pattern; the composed picture, which has the dye grid's size.
    Picture frame(const Pattern& pattern) {
        lay(pattern);
        h.frame();
        return {h.sim->result->width(), h.sim->result->height(), Graphics::readPixels(*h.sim->result)};
    }

    static float light(const Picture& p, int x, int y) { return p.at(x, y, 0) + p.at(x, y, 1) + p.at(x, y, 2); }

    SimHarness h;
};
}  // namespace

TEST_F(EffectPictures, BloomBrightensAroundBrightDyeAndLessFarAway) {
    Pattern spot = disc(128, 256, 16, Color(1, 1, 1, 1));
    Picture off = frame(spot);
    enable("Bloom", true);
    Picture on = frame(spot);
    EXPECT_NEAR(light(off, 128, 300), 0.0f, 1e-3);
    float near = light(on, 128, 300) - light(off, 128, 300);  // 44 texels from the centre
    float far = light(on, 10, 20) - light(off, 10, 20);
    EXPECT_GT(near, 0.1f);
    EXPECT_GT(near, 4 * far);
    EXPECT_GE(light(on, 128, 256), light(off, 128, 256));
}

TEST_F(EffectPictures, SunraysLightThePixelsRadiallyBeyondTheDye) {
    Pattern spot = disc(128, 384, 20, Color(0.2f, 0.9f, 0.7f, 1));  // above the centre of the screen
    Picture off = frame(spot);
    enable("Sunrays", true);
    Picture on = frame(spot);
    // Beyond the dye, on the line from the centre through it; and as far from the dye to its side.
    float beyond = light(on, 128, 440) - light(off, 128, 440);
    float aside = light(on, 184, 384) - light(off, 184, 384);
    float inward = light(on, 128, 328) - light(off, 128, 328);
    EXPECT_GT(beyond, 0.1f);
    EXPECT_GT(beyond, 3 * aside);
    EXPECT_GT(beyond, 3 * inward);
}

TEST_F(EffectPictures, ChromaticAberrationSplitsRedAndBlueAtADyeEdge) {
    h.set("Chromatic Abb.", "Intensity", 5.0);
    // A white band right of the centre: red is drawn from nearer the centre than blue.
    Pattern band = [](int x, int) { return x >= 170 && x < 200 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1); };
    Picture off = frame(band);
    enable("Chromatic Abb.", true);
    Picture on = frame(band);
    for (int x : {171, 202}) EXPECT_NEAR(off.at(x, 256, 0), off.at(x, 256, 2), 1e-3) << x;
    EXPECT_GT(on.at(171, 256, 2) - on.at(171, 256, 0), 0.5f);  // inner edge: red moves out, blue stays
    EXPECT_GT(on.at(202, 256, 0) - on.at(202, 256, 2), 0.5f);  // outer edge: red spills beyond
    EXPECT_NEAR(on.at(188, 256, 1), 1.0f, 0.02f);              // the band's middle stays white
}

TEST_F(EffectPictures, FlareStreaksBrightDyeSideways) {
    Pattern spot = disc(128, 256, 6, Color(1, 1, 1, 1));
    Picture off = frame(spot);
    enable("Flare", true);
    Picture on = frame(spot);
    float sideways = light(on, 128 + 40, 256) - light(off, 128 + 40, 256);
    float above = light(on, 128, 256 + 40) - light(off, 128, 256 + 40);
    EXPECT_GT(sideways, 0.05f);
    EXPECT_GT(sideways, 3 * above);
}

TEST_F(EffectPictures, TheSunrayMaskSwitchesTheDyePairOnceAndKeepsItsColour) {
    Pattern spot = disc(100, 300, 30, Color(0.9f, 0.3f, 0.6f, 1));
    auto& pair = *h.sim->density;
    bool before = pair.shouldReturnTextureA;
    frame(spot);
    bool plainSwitch = pair.shouldReturnTextureA != before;
    Picture plain{pair.width(), pair.height(), Graphics::readPixels(pair.Get())};
    enable("Sunrays", true);
    before = pair.shouldReturnTextureA;
    frame(spot);
    EXPECT_NE(pair.shouldReturnTextureA != before, plainSwitch);  // one switch more than a plain frame
    Picture masked{plain.w, plain.h, Graphics::readPixels(h.sim->density->Get())};
    float worst = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(plain.rgba[i] - masked.rgba[i]));
    EXPECT_LT(worst, 1e-3f);
}

// The flare levels smear with few, widely spaced taps; where their gaps outgrow the streak of the
// level before, the streak breaks into ghost copies of the spot. Walking outward it fades, and may
// rise again only a little (the finest level's own taps leave faint ripples).
TEST_F(EffectPictures, FlareStreakFadesWithoutGhostCopies) {
    Pattern spot = disc(128, 256, 6, Color(1, 1, 1, 1));
    Picture off = frame(spot);
    enable("Flare", true);
    Picture on = frame(spot);
    float lowest = light(on, 128 + 10, 256) - light(off, 128 + 10, 256), worst = 1;
    for (int x = 128 + 11; x < 128 + 100; ++x) {
        float added = light(on, x, 256) - light(off, x, 256);
        worst = std::max(worst, added / std::max(lowest, 1e-3f));
        lowest = std::min(lowest, added);
    }
    EXPECT_LT(worst, 1.25f);
}
