// The post-effect stages with GL off: which passes run into which targets, what they are given,
// and that every borrowed target is back in the pool after the display.
#include <gtest/gtest.h>

#include "unit/simulation/SimHarness.h"

namespace {
using Entry = PassRecorder::Entry;
using Size = std::pair<int, int>;
using Sizes = std::vector<Size>;

// Gives pointers to the recorder's own entries, not copies, in the order the passes ran. The index
// therefore tells which run of a pass is meant, as in blurs[0] or the second ADVECTION.
std::vector<const Entry*> entriesOf(const PassRecorder& recorder, const std::string& pass) {
    std::vector<const Entry*> found;
    for (const auto& entry : recorder.entries)
        if (entry.pass == pass) found.push_back(&entry);
    return found;
}

Sizes sizesOf(const std::vector<const Entry*>& entries) {
    Sizes sizes;
    for (const auto* entry : entries) sizes.emplace_back(entry->width, entry->height);
    return sizes;
}

// The serial of the target bound to a texture parameter when the pass ran, 0 when none.
std::uint64_t bound(const Entry& entry, const std::string& name) {
    auto it = entry.parameters.find(name);
    // A missing parameter gives 0, but one that holds something other than a texture makes
    // std::get throw, which fails the test.
    if (it == entry.parameters.end()) return 0;
    return std::get<Material::TextureRef>(it->second).serial;
}

// Stricter than bound(): a missing name makes at() throw and a wrong type makes std::get throw, so
// T must be exactly the type the stage stored.
template <typename T>
T param(const Entry& entry, const std::string& name) {
    return std::get<T>(entry.parameters.at(name));
}

// The pass must have run at least once, since back() needs a non-empty list. The reference stays
// good after the temporary list is gone because it points into the recorder.
const Entry& last(const PassRecorder& recorder, const std::string& pass) { return *entriesOf(recorder, pass).back(); }
}  // namespace

// --- Bloom ----------------------------------------------------------------------------

struct BloomCase {
    // The sizes are listed in drawing order; the test joins down and up into one sequence, because
    // both directions use the same blur shader.
    bool spotlight;
    Sizes down, up;
};

class BloomLevels : public testing::TestWithParam<BloomCase> {};

TEST_P(BloomLevels, GoDownToTheSmallestSizeAndBackUpThroughFreshTargets) {
    const auto& c = GetParam();
    SimHarness h(1080, 2340, false);  // portrait: aspect 2340 / 1080
    h.set("Bloom", "Enabled", true);
    h.set("Bloom", "Spotlight", c.spotlight);
    h.begin();

    // The short side follows from the aspect: 64 / (2340 / 1080) = 29.5, cut to 29.
    const Entry& prefilter = last(h.recorder, "BLOOM_PREFILTER_SHADER");
    EXPECT_EQ(Size(prefilter.width, prefilter.height), Size(29, 64));
    EXPECT_EQ(bound(prefilter, "uTexture"), h.sim->density->Get().serial());
    auto blurs = entriesOf(h.recorder, "BLOOM_BLUR_SHADER");
    Sizes expected = c.down;
    expected.insert(expected.end(), c.up.begin(), c.up.end());
    ASSERT_EQ(sizesOf(blurs), expected);

    // Each step reads the one before; an up step adds the level of its size and draws elsewhere.
    EXPECT_EQ(bound(*blurs[0], "uTexture"), prefilter.target->serial());
    // The chain runs straight across the turn from down to up, so the first up step reads the
    // smallest down level.
    for (size_t i = 1; i < blurs.size(); ++i) EXPECT_EQ(bound(*blurs[i], "uTexture"), blurs[i - 1]->target->serial());
    for (size_t i = c.down.size(); i < blurs.size(); ++i) {
        // With four down steps, i = 4 is the first up step and gives level 8 - 2 - 4 = 2, the 8 x
        // 8 one; i = 6 gives level 0, the 32 x 32 one. The smallest level has no up step of its
        // own size.
        size_t level = 2 * c.down.size() - 2 - i;  // the down step that made this size
        EXPECT_EQ(bound(*blurs[i], "uBloom"), blurs[level]->target->serial());
        EXPECT_NE(blurs[i]->target, blurs[level]->target);
    }
    const Entry& final = last(h.recorder, "BLOOM_FINAL_SHADER");
    // The prefilter's target is used again for the result. Its first contents were needed only by
    // the first blur step, which has run by now.
    EXPECT_EQ(final.target, prefilter.target);
    EXPECT_EQ(bound(final, "uTexture"), blurs.back()->target->serial());
    EXPECT_FLOAT_EQ(param<float>(final, "_BloomIntensity"), h.settings.getFloat("Bloom", "Intensity"));
    EXPECT_FLOAT_EQ(param<float>(prefilter, "_BloomThreshold"), h.settings.getFloat("Bloom", "Threshold"));
    EXPECT_EQ(bound(last(h.recorder, "DISPLAY"), "uBloom"), prefilter.target->serial());
    EXPECT_TRUE(h.sim->bloomFBO.empty());
}

// Spotlight stops one level earlier, at 4 x 4 instead of 2 x 2, so it runs 4 + 3 = 7 blur steps
// against 5 + 4 = 9.
INSTANTIATE_TEST_SUITE_P(Spotlight, BloomLevels,
                         testing::Values(BloomCase{true, {{32, 32}, {16, 16}, {8, 8}, {4, 4}},
                                                   {{8, 8}, {16, 16}, {32, 32}}},
                                         BloomCase{false, {{32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}},
                                                   {{4, 4}, {8, 8}, {16, 16}, {32, 32}}}));

// --- Sunrays --------------------------------------------------------------------------

TEST(Sunrays, TheMaskAdvancesTheDyeOnceAndTheNextFrameAdvectsIt) {
    // A run without sunrays gives the reference for which of the two dye textures is current after
    // begin(). One extra swap by the mask must flip that flag.
    SimHarness plain(1080, 2340, false);
    plain.begin();
    bool parityWithout = plain.sim->density->shouldReturnTextureA;

    SimHarness h(1080, 2340, false);
    h.set("Sunrays", "Enabled", true);
    h.begin();
    EXPECT_NE(h.sim->density->shouldReturnTextureA, parityWithout);
    const Entry& mask = last(h.recorder, "SUNRAY_MASK");
    EXPECT_EQ(mask.target, &h.sim->density->Get());
    // The dye is a pair of textures, A and B. The mask drew into the current one, so the other is
    // the dye as it stood before and must be the mask's input.
    const RenderTarget* before = mask.target == h.sim->density->A.get() ? h.sim->density->B.get() : h.sim->density->A.get();
    EXPECT_EQ(bound(mask, "uTexture"), before->serial());

    const Entry& rays = last(h.recorder, "SUNRAY_SHADER");
    EXPECT_EQ(bound(rays, "uTexture"), mask.target->serial());
    EXPECT_EQ(Size(rays.width, rays.height), Size(180, 392));
    EXPECT_EQ(rays.parameters.count("texelSize"), 1u);
    auto blurs = entriesOf(h.recorder, "BLUR");
    ASSERT_EQ(blurs.size(), 2u);
    // The blur runs along x first and then along y. Its step is one texel of the 708 x 1536 dye,
    // not of the smaller rays target. The second pass writes back into the rays target, so the
    // display can read the blurred result from there.
    EXPECT_EQ(param<Vector4>(*blurs[0], "texelSize"), Vector4(1.0f / 708, 0, 0, 0));
    EXPECT_EQ(param<Vector4>(*blurs[1], "texelSize"), Vector4(0, 1.0f / 1536, 0, 0));
    EXPECT_EQ(bound(*blurs[0], "uTexture"), rays.target->serial());
    EXPECT_EQ(blurs[1]->target, rays.target);
    EXPECT_EQ(bound(*blurs[1], "uTexture"), blurs[0]->target->serial());
    EXPECT_EQ(bound(last(h.recorder, "DISPLAY"), "uSunrays"), rays.target->serial());
    EXPECT_EQ(bound(last(h.recorder, "DISPLAY"), "uSource"), mask.target->serial());

    // Forget the first frame's passes, so that index 1 below counts within the second frame.
    h.recorder.clear();
    h.frame();
    const Entry& dyeAdvection = *entriesOf(h.recorder, "ADVECTION")[1];
    EXPECT_EQ(bound(dyeAdvection, "uSource"), mask.target->serial());
}

// --- Flare and chromatic aberration ---------------------------------------------------

struct FlareCase {
    // This size goes to the wide side; the height comes from the aspect. For 1536 the dye is 708
    // high, and the flare starts at half of that, 354.
    int resolution;  // landscape 2340 × 1080, so the dye is this wide
    Size start;
    Sizes down, up;
    Size final;      // of the target the final pass takes the flare from
};

class FlareLevels : public testing::TestWithParam<FlareCase> {};

TEST_P(FlareLevels, HalveOnlyTheWidthAndComeBackUp) {
    const auto& c = GetParam();
    SimHarness h(2340, 1080, false);
    h.setList("Fluid", "Resolution", c.resolution);
    h.set("Flare", "Enabled", true);
    h.begin();
    const Entry& pre = last(h.recorder, "FLAREPRE");
    EXPECT_EQ(Size(pre.width, pre.height), c.start);
    EXPECT_EQ(sizesOf(entriesOf(h.recorder, "FLAREDOWN")), c.down);
    EXPECT_EQ(sizesOf(entriesOf(h.recorder, "FLAREUP")), c.up);
    const Entry& final = last(h.recorder, "FLAREFINAL");
    EXPECT_EQ(bound(final, "_HighTex"), h.sim->density->Get().serial());
    // The recorder keeps only the serial of a bound texture, so the target is looked up by it to
    // learn its size. The check for null must stop the test before the size is read.
    const RenderTarget* flare = RenderTarget::find(bound(final, "uSource"));
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(Size(flare->width(), flare->height()), c.final);
    EXPECT_EQ(param<float>(final, "usingFlare"), 1.0f);
    EXPECT_EQ(param<float>(final, "usingChromaticAbb"), 0.0f);
    EXPECT_EQ(param<Color>(final, "_FlareColor"), Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(param<float>(final, "_FlareStretch"), h.settings.getFloat("Flare", "Stretch"));
    EXPECT_TRUE(h.sim->_mipStack.empty());
    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
}

// Halving stops once the next width would be too small: 1536 goes down to 12 and not to 6, and 24
// takes the single step to 12. Going up ends at the first down size, not at the start size, so the
// final pass reads 768 for 1536. With one down level there is nothing to climb, and that level is
// read directly.
INSTANTIATE_TEST_SUITE_P(
    DyeWidths, FlareLevels,
    testing::Values(FlareCase{1536, {1536, 354},
                              {{768, 354}, {384, 354}, {192, 354}, {96, 354}, {48, 354}, {24, 354}, {12, 354}},
                              {{24, 354}, {48, 354}, {96, 354}, {192, 354}, {384, 354}, {768, 354}},
                              {768, 354}},
                    FlareCase{24, {24, 5}, {{12, 5}}, {}, {12, 5}},
                    // Too narrow for a level: the prefiltered start goes straight to the final pass.
                    FlareCase{16, {16, 3}, {}, {}, {16, 3}}));

struct LayerCase {
    bool withResolution;
    Size layer;
};

class ChromaticAberrationAlone : public testing::TestWithParam<LayerCase> {};

TEST_P(ChromaticAberrationAlone, RunsOnlyTheFinalPassIntoALayerOfTheDyeGrid) {
    SimHarness h(1080, 2340, false);
    // Taking the setting out altogether makes the simulation fall back to its own default size,
    // which the second case checks.
    if (!GetParam().withResolution) (*h.settings.settingsObj)["sections"]["Fluid"].erase("Resolution");
    h.set("Chromatic Abb.", "Enabled", true);
    h.set("Chromatic Abb.", "Intensity", 2.5);
    h.begin();
    // Aberration shares the final pass with the flare but needs none of its levels, so the passes
    // that build them must stay out.
    for (const char* pass : {"FLAREPRE", "FLAREDOWN", "FLAREUP"}) EXPECT_TRUE(entriesOf(h.recorder, pass).empty());
    const Entry& final = last(h.recorder, "FLAREFINAL");
    EXPECT_EQ(Size(final.width, final.height), GetParam().layer);
    EXPECT_EQ(param<float>(final, "usingFlare"), 0.0f);
    EXPECT_EQ(param<float>(final, "usingChromaticAbb"), 1.0f);
    EXPECT_FLOAT_EQ(param<float>(final, "_AbberationIntensity"), 2.5f);
    EXPECT_EQ(bound(final, "_HighTex"), h.sim->density->Get().serial());
    // uSource is left as the dye advection bound it: the final pass does not read it here.
    EXPECT_EQ(bound(final, "uSource"), bound(*entriesOf(h.recorder, "ADVECTION")[1], "uSource"));
    // The display takes the aberrated layer in place of the dye.
    EXPECT_EQ(bound(last(h.recorder, "DISPLAY"), "uSource"), final.target->serial());
}

// The width follows from the height and the aspect: 1536 / 2.167 = 708.9, cut to 708, and without
// the setting 1024 / 2.167 = 472.6, cut to 472.
INSTANTIATE_TEST_SUITE_P(Resolution, ChromaticAberrationAlone,
                         testing::Values(LayerCase{true, {708, 1536}}, LayerCase{false, {472, 1024}}));

// --- The frame step -------------------------------------------------------------------

class EffectSwitches : public testing::TestWithParam<int> {};

TEST_P(EffectSwitches, RunEachStageUnderItsFlagAndReturnEveryTarget) {
    // Each bit switches one effect, so 5 means bloom and flare without sunrays or aberration.
    int mask = GetParam();
    bool bloom = mask & 1, sunrays = mask & 2, flare = mask & 4, aberration = mask & 8;
    SimHarness h(1080, 2340, false);
    h.set("Bloom", "Enabled", bloom);
    h.set("Sunrays", "Enabled", sunrays);
    h.set("Flare", "Enabled", flare);
    h.set("Chromatic Abb.", "Enabled", aberration);
    h.begin();

    std::vector<std::string> expected;
    auto add = [&](std::initializer_list<std::pair<const char*, int>> passes) {
        // Adds the name count times, since the recorder lists every run separately.
        for (auto [name, count] : passes) expected.insert(expected.end(), count, name);
    };
    if (bloom) add({{"BLOOM_PREFILTER_SHADER", 1}, {"BLOOM_BLUR_SHADER", 9}, {"BLOOM_FINAL_SHADER", 1}});
    if (sunrays) add({{"SUNRAY_MASK", 1}, {"SUNRAY_SHADER", 1}, {"BLUR", 2}});
    // 708 halves to 354, 177, 88, 44, 22 and 11, which makes six down steps, and five up steps
    // lead back to 354.
    if (flare) add({{"FLAREPRE", 1}, {"FLAREDOWN", 6}, {"FLAREUP", 5}});  // dye width 708
    if (flare || aberration) add({{"FLAREFINAL", 1}});
    auto names = h.recorder.passNames();
    // Searching from the back and taking base() gives the position just after the last ADVECTION.
    // From there to the entry before DISPLAY lie exactly the effect passes, in order; with mask 0
    // that range is empty.
    auto dyeAdvection = std::find(names.rbegin(), names.rend(), "ADVECTION").base();
    EXPECT_EQ(std::vector<std::string>(dyeAdvection, names.end() - 1), expected);
    EXPECT_EQ(names.back(), "DISPLAY");

    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
    EXPECT_TRUE(h.sim->bloomFBO.empty());
    EXPECT_TRUE(h.sim->_mipStack.empty());
    // The pool's size is taken after the first frame has made its targets. A second frame with the
    // same settings must find them all there, so growth here would mean a target was not reused.
    size_t pooled = RenderTargetPool::size();
    h.frame();
    EXPECT_EQ(RenderTargetPool::heldCount(), 0u);
    EXPECT_EQ(RenderTargetPool::size(), pooled);  // a steady frame borrows, it makes nothing
}

// The end of the range is exclusive, so 0 to 15 covers all sixteen on and off combinations.
INSTANTIATE_TEST_SUITE_P(AllCombinations, EffectSwitches, testing::Range(0, 16));
