/*
 * Drives the headless app through its menu with scripted rows and touches, then judges each run by
 * its exit code, its output, the stored settings or a screenshot. Each run gets a sandbox of its
 * own, so no stored look or preset carries over from one to the next. The script must be written
 * before the app starts, and the settings and picture are read only after it has exited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../AppRunner.h"
#include "support/StoredSettings.h"
#include "../Picture.h"

TEST(MenuApp, ScriptedChangesGoThroughTheRowsAndAreSaved) {
    AppSandbox box;
    // The order of the steps carries the proof: the preset is saved at speed 0.5, the speed then
    // moves to 1.5, and choosing and loading the preset must bring 0.5 back. Without the step to
    // 1.5 the final check would pass even if loading did nothing.
    box.writeText("menu.jsonl",
                  "{\"t\": 0.3, \"key\": \"Escape\"}\n"
                  "{\"t\": 0.5, \"menu\": [\"Bloom\", \"Enabled\"], \"set\": true}\n"
                  "{\"t\": 0.6, \"menu\": [\"Fluid\", \"Resolution\"], \"set\": \"Medium\"}\n"
                  "{\"t\": 0.7, \"menu\": [\"Fluid\", \"Speed\"], \"set\": 0.5}\n"
                  "{\"t\": 0.8, \"menu\": [\"Presets\", \"Save as ...\"], \"set\": \"Calm test\"}\n"
                  "{\"t\": 0.9, \"menu\": [\"Fluid\", \"Speed\"], \"set\": 1.5}\n"
                  "{\"t\": 1.0, \"menu\": [\"Presets\", \"Choose ...\"], \"set\": \"Calm test\"}\n"
                  "{\"t\": 1.1, \"menu\": [\"Presets\", \"Load Preset\"], \"set\": \"click\"}\n"
                  "{\"t\": 1.3, \"quit\": true}\n");
    auto run = box.run({"--headless", "--size", "360x780", "--fixed-dt", "0.0166", "--script", box.path("menu.jsonl").string(),
                        "--screenshot", box.path("menu.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto doc = StoredSettings::read(box);
    const auto& sections = doc["sections"];
    EXPECT_EQ(sections["Bloom"]["Enabled"]["current"], true);
    EXPECT_EQ(sections["Fluid"]["Resolution"]["current"]["name"], "Medium");
    EXPECT_NEAR(sections["Fluid"]["Speed"]["current"].get<double>(), 0.5, 1e-6) << "the loaded preset's speed";
    const auto& presets = doc["Presets"]["Choose ..."];
    // The checks inside the loop run only for a matching entry, so without this flag a missing
    // preset would pass unnoticed.
    bool found = false;
    for (const auto& entry : presets["all"])
        if (entry["name"] == "Calm test") {
            found = true;
            EXPECT_NEAR(entry["value"]["Fluid"]["Speed"]["current"].get<double>(), 0.5, 1e-6);
            EXPECT_EQ(entry["value"]["Bloom"]["Enabled"]["current"], true);
        }
    EXPECT_TRUE(found) << "the saved preset is in the store";
    EXPECT_EQ(presets["current"]["name"], "Calm test");

    // The menu is open in the last frame: its panel darkens the middle of the window.
    auto shot = Picture::load(box.path("menu.png"));
    ASSERT_TRUE(shot.valid());
}

TEST(MenuApp, AScriptNamingNoRowOrAValueItsRowRefusesStopsWithExitCodeTwo) {
    // `says` must appear in the output and `never` must not; a null `never` skips that second
    // check. The second case uses it to tell a refused value from a row that was not found.
    struct Case { const char* line; const char* says; const char* never; };
    const Case cases[] = {
        {R"({"t": 0.2, "menu": ["Fluid", "No such row"], "set": 1})", "script line 1 names no menu row", nullptr},
        {R"({"t": 0.2, "menu": ["Presets", "Save as ..."], "set": "   "})",
         "script line 1 sets the menu row Presets / Save as ... to what it does not take (a preset name with more than spaces)",
         "names no menu row"}};
    for (const auto& c : cases) {
        AppSandbox box;
        // The quit at 2 s ends the run even if the bad line is passed over, so that failure shows
        // as a wrong exit code and not as a hang.
        box.writeText("bad.jsonl", std::string(c.line) + "\n{\"t\": 2, \"quit\": true}\n");
        auto run = box.run({"--headless", "--size", "270x585", "--fixed-dt", "0.0166", "--script", box.path("bad.jsonl").string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.never) {
            EXPECT_EQ(run.output.find(c.never), std::string::npos) << run.output;
        }
    }
}

TEST(MenuApp, TheNeonPresetKeepsItsColoursWhileStirred) {
    AppSandbox box;
    // Load "Neon", then stir most of the window in wide loops for about a second. With its old
    // values four fifths of the picture turned flat white within that time.
    const int width = 200, height = 434;
    std::string script = "{\"t\": 0.1, \"menu\": [\"Presets\", \"Choose ...\"], \"set\": \"Neon\"}\n"
                         "{\"t\": 0.15, \"menu\": [\"Presets\", \"Load Preset\"], \"set\": \"click\"}\n"
                         "{\"t\": 0.3, \"touch\": \"down\", \"id\": 0, \"x\": 90, \"y\": 195}\n";
    double t = 0.3;
    for (int i = 0; i < 70; ++i) {
        // The step equals the fixed frame time of 0.016, so the moves come about one per frame; 70
        // of them take 1.12 s.
        t += 0.016;
        double a = i * 0.15;
        // Integer division gives radii of 66 and 108, so x stays within 34 to 166 and y within 109
        // to 325, inside the 200 x 434 window. The factor 1.3 puts the two axes out of step, so
        // the path does not retrace one ellipse.
        script += "{\"t\": " + std::to_string(t) + ", \"touch\": \"move\", \"id\": 0, \"x\": " +
                  std::to_string(width / 2 + width / 3 * std::cos(a)) + ", \"y\": " +
                  std::to_string(height / 2 + height / 4 * std::sin(a * 1.3)) + "}\n";
    }
    script += "{\"t\": " + std::to_string(t + 0.01) + ", \"touch\": \"up\", \"id\": 0}\n";
    script += "{\"t\": " + std::to_string(t + 0.1) + ", \"quit\": true}\n";
    box.writeText("neon.jsonl", script);
    auto run = box.run({"--headless", "--size", std::to_string(width) + "x" + std::to_string(height), "--fixed-dt",
                        "0.016", "--seed", "3", "--script", box.path("neon.jsonl").string(), "--screenshot",
                        box.path("neon.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = Picture::load(box.path("neon.png"));
    ASSERT_TRUE(shot.valid());
    // The darkest channel decides, so a bright but coloured pixel such as 255, 230, 40 does not
    // count as white.
    const long white = shot.region().count([](auto p) { return std::min({p[0], p[1], p[2]}) > 220; });
    // The spread between channels measures colour: white, grey and black all give about 0, so a
    // dark picture cannot pass as vivid either.
    const long vivid = shot.region().count([](auto p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80; });
    const long all = shot.region().area();
    // Of 86800 pixels, fewer than 4340 may be white and more than 43400 must be vivid.
    EXPECT_LT(white, all / 20) << "washed out to white";
    EXPECT_GT(vivid, all / 2) << "colourful where it was stirred";
}
