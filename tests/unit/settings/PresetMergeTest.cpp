/*
 * Merges two edited copies of a settings document against the text both started from, and checks
 * which side each part comes from. A preset changed on only one side takes that change, and one
 * changed on both keeps ours. The live speed is ours throughout.
 */
#include <gtest/gtest.h>

#include "settings/PresetMerge.h"

namespace {
using Json = PresetMerge::Json;

Json document(const Json& presets, double speed) {
    return {{"sections", {{"Fluid", {{"Speed", {{"current", speed}}}}}}},
            {"Presets", {{"Choose ...", {{"all", presets}, {"current", {{"name", ""}, {"value", Json::object()}}}}}}}};
}
Json preset(const std::string& name, double speed) { return {{"name", name}, {"value", {{"Fluid", {{"Speed", {{"current", speed}}}}}}}}; }
}  // namespace

// Each writer keeps its own live look; presets meet by name.
TEST(PresetMerge, KeepsOurLookAndEveryPresetEitherSideSaved) {
    // A null base stands for two writers with no common starting text.
    struct Case { const char* what; Json base, theirs, ours, expectedPresets; };
    // Speeds 1, 2 and 3 under one name show whose Calm survived.
    const Json calm = preset("Calm", 1), calmTheirs = preset("Calm", 2), calmOurs = preset("Calm", 3);
    // Arrays compare in order, so our presets must come first and those only they added after
    // them.
    for (const auto& c : std::vector<Case>{
             {"each added one", Json::array({calm}), Json::array({calm, preset("FromB", 1)}),
              Json::array({calm, preset("FromA", 1)}), Json::array({calm, preset("FromA", 1), preset("FromB", 1)})},
             {"they replaced one we left alone", Json::array({calm}), Json::array({calmTheirs}), Json::array({calm}),
              Json::array({calmTheirs})},
             {"both replaced it: ours stands", Json::array({calm}), Json::array({calmTheirs}), Json::array({calmOurs}),
              Json::array({calmOurs})},
             {"no common base", Json(), Json::array({calmTheirs, preset("B", 1)}), Json::array({calmOurs}),
              Json::array({calmOurs, preset("B", 1)})}}) {
        SCOPED_TRACE(c.what);
        std::string base = c.base.is_null() ? "" : document(c.base, 0).dump();
        Json result = Json::parse(PresetMerge::mergeTexts(base, document(c.theirs, 9).dump(), document(c.ours, 5).dump()));
        EXPECT_EQ(result["Presets"]["Choose ..."]["all"], c.expectedPresets);
        EXPECT_EQ(result["sections"]["Fluid"]["Speed"]["current"], 5);
    }
    // Their text does not parse, so ours comes back unchanged.
    EXPECT_EQ(PresetMerge::mergeTexts("", "{broken", "{\"a\":1}"), "{\"a\":1}");
}
