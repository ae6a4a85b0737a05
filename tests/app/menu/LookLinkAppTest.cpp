// Shared looks on the desktop: "Share look" copies a link to the current look, `--preset-link` with
// that link shows the look in another data folder and keeps it as a preset through the offer's own
// name row, and a damaged link is refused with one line and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "../AppRunner.h"
#include "support/StoredSettings.h"

namespace {

// Gives the first entry with this name, or null when there is none. The pointer leads into `doc`,
// so the document must outlive it.
const nlohmann::ordered_json* presetNamed(const nlohmann::ordered_json& doc, const std::string& name) {
    for (const auto& entry : doc["Presets"]["Choose ..."]["all"])
        if (entry["name"] == name) return &entry;
    return nullptr;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
long occurrences(const std::string& text, const std::string& part) {
    long count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Overwrites the script but leaves the sandbox's data folder alone, so a second run in the same
// sandbox starts from the settings the first one stored. No frame limit is passed here, so each
// script ends its run with its own quit line.
AppRun runScript(const AppSandbox& box, const std::string& script, std::vector<std::string> more = {}) {
    box.writeText("run.jsonl", script);
    std::vector<std::string> args{"--headless", "--size", "270x585", "--fixed-dt", "0.02", "--script", box.path("run.jsonl").string()};
    args.insert(args.end(), more.begin(), more.end());
    return box.run(args);
}
}  // namespace

TEST(LookLinkApp, ALookSharedByTheButtonOpensElsewhereAndIsKeptAsAPreset) {
    AppSandbox sender;
    // A slider at 2.395 shows "2.4"; the link carries what the row shows.
    auto shared = runScript(sender, "{\"t\": 0.2, \"menu\": [\"Fluid\", \"Speed\"], \"set\": 2.395}\n"
                                    "{\"t\": 0.2, \"menu\": [\"Bloom\", \"Enabled\"], \"set\": true}\n"
                                    "{\"t\": 0.3, \"menu\": [\"Presets\", \"Share look\"], \"set\": \"click\"}\n"
                                    "{\"t\": 0.4, \"quit\": true}\n");
    ASSERT_EQ(shared.exitCode, 0) << shared.output;
    EXPECT_NE(shared.output.find("Link copied"), std::string::npos) << shared.output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(shared.output, found, std::regex("Link to this look: (\\S+)"))) << shared.output;
    std::string link = found[1];
    EXPECT_EQ(link.rfind("https://vortelle.app/play/#look=", 0), 0u) << link;

    AppSandbox receiver;
    auto opened = runScript(receiver,
                            "{\"t\": 0.3, \"menu\": [\"Shared look\", \"Save as ...\"], \"set\": \"From a friend\"}\n"
                            "{\"t\": 0.5, \"quit\": true}\n",
                            {"--preset-link", link});
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("Opened a shared look"), std::string::npos) << opened.output;
    auto doc = StoredSettings::read(receiver);
    EXPECT_EQ(doc["sections"]["Fluid"]["Speed"]["current"], 2.4) << "the look is shown";
    EXPECT_EQ(doc["sections"]["Bloom"]["Enabled"]["current"], true);
    const auto* preset = presetNamed(doc, "From a friend");
    ASSERT_TRUE(preset) << "kept as a preset";
    EXPECT_EQ((*preset)["value"]["Fluid"]["Speed"]["current"], 2.4);
    EXPECT_NE(opened.output.find("Saved \"From a friend\""), std::string::npos) << "and says so";
    EXPECT_EQ((*preset)["value"]["Bloom"]["Enabled"]["current"], true);
}

TEST(LookLinkApp, ADamagedLinkIsRefusedWithOneLineAndChangesNothing) {
    AppSandbox box;
    auto before = runScript(box, "{\"t\": 0.2, \"menu\": [\"Fluid\", \"Speed\"], \"set\": 2}\n{\"t\": 0.3, \"quit\": true}\n");
    ASSERT_EQ(before.exitCode, 0) << before.output;
    auto kept = StoredSettings::read(box);
    for (const char* link : {"https://vortelle.app/play/#look=eyJ2IjoxLCJzIjp7$$", "https://vortelle.app/play/#look=eyJ2IjoyLCJzIjp7fX0"}) {
        SCOPED_TRACE(link);
        auto run = runScript(box, "{\"t\": 0.4, \"quit\": true}\n", {"--preset-link", link});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(occurrences(run.output, "This link holds no look Vortelle can read"), 1) << run.output;
        EXPECT_EQ(run.output.find("Opened a shared look"), std::string::npos);
        EXPECT_EQ(StoredSettings::read(box), kept);
    }
}

// The user's own look is only set aside while a shared one is shown: "Not now" and a press beside
// the offer bring it back exactly; "Save" keeps the shared look, as a preset and on screen.
TEST(LookLinkApp, TheUsersOwnLookComesBackUnlessTheyKeepTheSharedOne) {
    const std::string link = "https://vortelle.app/play/#look=eyJ2IjoxLCJzIjp7IkZsdWlkIjp7IlNwZWVkIjowLjV9fX0";  // Speed 0.5
    struct Answer { const char* what; const char* event; double speed; bool preset; };
    for (const auto& answer : std::vector<Answer>{
             {"Not now", R"({"t": 0.4, "tap": [199, 403]})", 2, false},
             {"a press beside the offer", R"({"t": 0.4, "tap": [135, 540]})", 2, false},
             {"Save", R"({"t": 0.4, "menu": ["Shared look", "Save as ..."], "set": "From a friend"})", 0.5, true}}) {
        SCOPED_TRACE(answer.what);
        AppSandbox box;
        auto own = runScript(box, "{\"t\": 0.2, \"menu\": [\"Fluid\", \"Speed\"], \"set\": 2}\n{\"t\": 0.3, \"quit\": true}\n");
        ASSERT_EQ(own.exitCode, 0) << own.output;
        const auto before = StoredSettings::read(box);
        // A change after the answer is stored, with the look the answer left.
        auto run = runScript(box, std::string(answer.event) + "\n{\"t\": 0.5, \"menu\": [\"Fluid\", \"Splat Force\"], \"set\": 20}\n"
                                  "{\"t\": 0.6, \"quit\": true}\n", {"--preset-link", link});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NE(run.output.find("Opened a shared look"), std::string::npos) << run.output;
        auto after = StoredSettings::read(box);
        EXPECT_EQ(after["sections"]["Fluid"]["Speed"]["current"], answer.speed);
        EXPECT_EQ(after["sections"]["Fluid"]["Splat Force"]["current"], 20);
        EXPECT_EQ(presetNamed(after, "From a friend") != nullptr, answer.preset);
        after["sections"]["Fluid"]["Splat Force"] = before["sections"]["Fluid"]["Splat Force"];
        if (!answer.preset) {
            EXPECT_EQ(after, before) << "exactly as it was";
        }
    }
}
