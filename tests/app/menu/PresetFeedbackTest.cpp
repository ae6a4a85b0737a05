// Presets as a user meets them in the running app: saving says so and selects what it saved,
// "Load" loads the chosen preset as the list holds it now (saved over, restored), and "Restore"
// says what it brought back.
#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "support/StoredSettings.h"

namespace {
using Json = nlohmann::json;


double speedOf(const Json& doc) { return doc["sections"]["Fluid"]["Speed"]["current"].get<double>(); }

AppRun play(const AppSandbox& box, const std::string& name, const std::string& script) {
    box.writeText(name + ".jsonl", script);
    return box.run({"--headless", "--size", "540x1170", "--fixed-dt", "0.05", "--seed", "2", "--script",
                    box.path(name + ".jsonl").string()});
}

bool has(const AppRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }
}  // namespace

TEST(PresetFeedback, SavingSaysSoAndSelectsTheNewPreset) {
    AppSandbox box;
    AppRun run = play(box, "save", R"({"t": 0.2, "key": "Escape"}
{"t": 0.4, "menu": ["Fluid", "Speed"], "set": 2.5}
{"t": 0.5, "menu": ["Presets", "Save as ..."], "set": "Mine"}
{"t": 0.8, "quit": true}
)");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(has(run, "Saved \"Mine\"")) << run.output;
    Json choose = StoredSettings::read(box)["Presets"]["Choose ..."];
    EXPECT_EQ(choose["current"]["name"], "Mine");
    EXPECT_NEAR(choose["current"]["value"]["Fluid"]["Speed"]["current"].get<double>(), 2.5, 1e-6);
}

TEST(PresetFeedback, LoadTakesTheChosenPresetAsTheListHoldsItAfterSavingOverAndRestoring) {
    AppSandbox box;
    // "Calm" chosen, then saved over with Speed 0.3 ("Replace" on the question), then changed again.
    AppRun over = play(box, "over", R"({"t": 0.2, "key": "Escape"}
{"t": 0.4, "menu": ["Presets", "Choose ..."], "set": "Calm"}
{"t": 0.5, "menu": ["Fluid", "Speed"], "set": 0.3}
{"t": 0.6, "menu": ["Presets", "Save as ..."], "set": "Calm"}
{"t": 1.0, "tap": [353, 707]}
{"t": 1.3, "menu": ["Fluid", "Speed"], "set": 2.9}
{"t": 1.4, "menu": ["Presets", "Load Preset"], "set": "click"}
{"t": 1.6, "quit": true}
)");
    ASSERT_EQ(over.exitCode, 0) << over.output;
    EXPECT_TRUE(has(over, "Saved \"Calm\"")) << over.output;
    EXPECT_NEAR(speedOf(StoredSettings::read(box)), 0.3, 1e-6) << "the saved-over Calm";

    // "Restore" brings the shipped Calm back; "Load" with Calm still chosen loads that one.
    AppRun restored = play(box, "restore", R"({"t": 0.2, "key": "Escape"}
{"t": 0.4, "menu": ["Presets", "Built-in presets"], "set": "click"}
{"t": 0.5, "menu": ["Fluid", "Speed"], "set": 2.9}
{"t": 0.6, "menu": ["Presets", "Load Preset"], "set": "click"}
{"t": 0.8, "quit": true}
)");
    ASSERT_EQ(restored.exitCode, 0) << restored.output;
    EXPECT_TRUE(has(restored, "Restored the built-in presets Default, Calm, Neon, Chaos, Sunset")) << restored.output;
    Json doc = StoredSettings::read(box);
    EXPECT_EQ(doc["Presets"]["Choose ..."]["current"]["name"], "Calm");
    EXPECT_NEAR(speedOf(doc), 0.6, 1e-6) << "the shipped Calm";
}
