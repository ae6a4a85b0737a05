// The real app started on damaged stored files: whatever prefs.json holds, it starts, shows the
// fluid under a swipe, keeps the user's good values and logs the repair once.
#include <gtest/gtest.h>

#include <functional>

#include "../AppRunner.h"
#include "support/StoredSettings.h"
#include "../Picture.h"

namespace {
using Json = nlohmann::ordered_json;

// Parsed afresh on each call, so a case may damage its copy without touching another's.
// ordered_json keeps the members in the order of the resource file when the document is dumped
// again.
Json builtInDefault() {
    return Json::parse(AppSandbox::readText(std::filesystem::path(VORTELLE_RESOURCE_DIR) / "settings.json"));
}

// Sets "current" of every parameter of type `type` (every parameter when empty).
void setEvery(Json& doc, const std::string& type, const Json& value) {
    // An empty `type` matches before the node's own type is looked up; a node without a "type"
    // reads as "" and so matches no named type.
    for (auto& [section, parameters] : doc["sections"].items())
        for (auto& [name, node] : parameters.items())
            if (type.empty() || node.value("type", "") == type) node["current"] = value;
}

// Finger 0 goes from (40, 400) to (220, 160), inside a 270x585 window and below the top 80 rows
// that colouredPixels skips. The quit comes 0.25 s after the finger lifts.
const std::string swipe = R"({"t": 0.05, "touch": "down", "id": 0, "x": 40, "y": 400}
{"t": 0.10, "touch": "move", "id": 0, "x": 130, "y": 300}
{"t": 0.15, "touch": "move", "id": 0, "x": 220, "y": 160}
{"t": 0.20, "touch": "up", "id": 0}
{"t": 0.45, "quit": true}
)";

// A pixel counts when its channels sum to more than 90 of 765: (30, 30, 30) does not, (31, 30, 30)
// does.
long colouredPixels(const Picture& p) {
    return p.region().part(0, 80, p.width, p.height)  // below the on-screen buttons
        .count([](auto px) { return px[0] + px[1] + px[2] > 90; });
}

// Counts occurrences, not lines: a text found twice in one line counts twice. The search resumes
// one character after each match, so overlapping matches count too.
long linesWith(const std::string& output, const std::string& text) {
    long count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
    return count;
}

// `name` becomes the end of the test's name, where GoogleTest takes only letters, digits and
// underscores. `damage` edits the document in place.
struct DamageCase {
    const char* name;
    std::function<void(Json& doc)> damage;
    bool repairLogged;
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, StartsShowsTheFluidAndKeepsTheGoodValues) {
    AppSandbox box;
    Json doc = builtInDefault();
    GetParam().damage(doc);
    // Set after the damage, since the cases that use setEvery would otherwise overwrite it.
    doc["sections"]["Fluid"]["Splat Force"]["current"] = 12.5;  // the user's own good value
    // The settings are a JSON text held as a string inside the store's JSON, hence the two dumps.
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app starts.
    std::ofstream(box.dataDir() / "prefs.json") << nlohmann::json{{"settings", doc.dump()}}.dump();
    box.writeText("swipe.jsonl", swipe);
    auto run = box.run({"--headless", "--size", "270x585", "--fixed-dt", "0.0166", "--seed", "3", "--script",
                        box.path("swipe.jsonl").string(), "--screenshot", box.path("shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linesWith(run.output, "Exception"), 0) << run.output;
    // One line for the whole repair, however many values were broken: HugeGrids damages two,
    // EveryValueNull every parameter.
    EXPECT_EQ(linesWith(run.output, "nearest valid"), GetParam().repairLogged ? 1 : 0) << run.output;
    auto shot = Picture::load(box.path("shot.png"));
    ASSERT_TRUE(shot.valid());
    EXPECT_GT(colouredPixels(shot), 2000) << "the fluid shows";
    auto stored = StoredSettings::read(box);
    EXPECT_EQ(stored["sections"]["Fluid"]["Splat Force"]["current"], 12.5);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DamagedStore,
    ::testing::Values(
        DamageCase{"HugeGrids", [](Json& d) {
                       // nlohmann turns a braced list of pairs that each begin with a string into
                       // an object, here {"name": "High", "value": 1e8}, not an array of arrays.
                       d["sections"]["Fluid"]["Resolution"]["current"] = {{"name", "High"}, {"value", 1e8}};
                       d["sections"]["Fluid"]["Complexity"]["current"] = {{"name", "Huge"}, {"value", 1e30}};
                   }, true},
        DamageCase{"ZeroComplexity", [](Json& d) {
                       d["sections"]["Fluid"]["Complexity"]["current"] = {{"name", "Zero"}, {"value", 0}};
                   }, true},
        DamageCase{"ABillionAutopilotFingers", [](Json& d) {
                       // The switch is set along with the count, so the case does not depend on
                       // the built-in value of Enabled.
                       d["sections"]["Autopilot"]["Enabled"]["current"] = true;
                       d["sections"]["Autopilot"]["Fingers"]["current"] = {{"name", "Many"}, {"value", 1e9}};
                   }, true},
        DamageCase{"EveryValueNull", [](Json& d) { setEvery(d, "", nullptr); }, true},
        DamageCase{"EveryFloatHuge", [](Json& d) { setEvery(d, "float", 1e308); }, true},
        DamageCase{"EveryFloatNegative", [](Json& d) { setEvery(d, "float", -2147483648.0); }, true},
        DamageCase{"GradientIndexBeyondTheImages", [](Json& d) {
                       d["sections"]["Color"]["Gradient"]["current"] = {{"index", "99"}};
                   }, true},
        DamageCase{"NoPresets", [](Json& d) { d.erase("Presets"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both rounds share one sandbox: the second finds prefs.json.corrupt already there from the first,
// so its own copy must go to prefs.json.corrupt.1 instead of replacing it.
TEST(DamagedStoreFile, OneBadKeyLosesNothingElseAndEarlierCopiesStay) {
    AppSandbox box;
    Json doc = builtInDefault();
    doc["sections"]["Fluid"]["Speed"]["current"] = 2.5;
    // The inner dump gives the settings text, the outer one quotes and escapes it, ready to be
    // spliced into the hand-written stores below.
    const std::string settings = nlohmann::json(doc.dump()).dump();
    const std::string first = "{\"width\": 1.5, \"settings\": " + settings + "}";
    // The byte 0xff never occurs in valid UTF-8. The store is put together by hand because
    // nlohmann's dump throws on such a string by default.
    const std::string second = "{\"settings\": " + settings + ", \"askedForRate\": \"\xff\"}";
    for (const std::string& damaged : {first, second}) {
        std::ofstream(box.dataDir() / "prefs.json", std::ios::binary) << damaged;
        auto run = box.run({"--headless", "--size", "270x585", "--frames", "2"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto stored = StoredSettings::read(box);
        EXPECT_EQ(stored["sections"]["Fluid"]["Speed"]["current"], 2.5);
    }
    EXPECT_EQ(AppSandbox::readText(box.dataDir() / "prefs.json.corrupt"), first);
    EXPECT_EQ(AppSandbox::readText(box.dataDir() / "prefs.json.corrupt.1"), second);
}

TEST(DamagedStoreFile, ALoadedPresetWithBrokenValuesIsRepairedToo) {
    AppSandbox box;
    Json doc = builtInDefault();
    // "Load" takes the chosen preset as the list holds it.
    Json& choose = doc["Presets"]["Choose ..."];
    // Points into `doc`, so writes through it change the document that is stored. It stays null
    // when no preset has the current name, and the assertion below then stops the test before it
    // is followed.
    Json* entry = nullptr;
    for (Json& preset : choose["all"])
        if (preset["name"] == choose["current"]["name"]) entry = &preset;
    ASSERT_NE(entry, nullptr);
    Json& chosen = (*entry)["value"];
    // The preset starts as a full copy of the good sections; the two broken values go into that
    // copy alone, while the document's own sections stay as built in.
    chosen = doc["sections"];
    chosen["Fluid"]["Complexity"]["current"] = {{"name", "Huge"}, {"value", 1e9}};
    chosen["Fluid"]["Speed"]["current"] = "fast";
    std::ofstream(box.dataDir() / "prefs.json") << nlohmann::json{{"settings", doc.dump()}}.dump();
    // The raw string has no line end of its own, so one is added to keep the swipe's first event
    // on a separate line. Both events are at 0.05 s, with the load listed first.
    box.writeText("load.jsonl", std::string(R"({"t": 0.05, "menu": ["Presets", "Load Preset"], "set": "click"})") + "\n" +
                                    swipe);
    auto run = box.run({"--headless", "--size", "270x585", "--fixed-dt", "0.0166", "--script",
                        box.path("load.jsonl").string(), "--screenshot", box.path("shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linesWith(run.output, "Exception"), 0) << run.output;
    EXPECT_EQ(linesWith(run.output, "nearest valid"), 1) << run.output;
    auto stored = StoredSettings::read(box);
    // The number that is too large, 1e9, comes back as 256; the text "fast", which has no nearest
    // number, comes back as 1.
    EXPECT_EQ(stored["sections"]["Fluid"]["Complexity"]["current"]["value"], 256);
    EXPECT_EQ(stored["sections"]["Fluid"]["Speed"]["current"], 1);
    EXPECT_GT(colouredPixels(Picture::load(box.path("shot.png"))), 2000);
}

TEST(WindowSize, ASizeOutOfRangeIsRefusedWithTheRange) {
    AppSandbox box;
    auto run = box.run({"--headless", "--size", "100000x100000"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--size 100000x100000 is out of range: each side must be 200 to 16384 pixels"),
              std::string::npos)
        << run.output;
}

// 200 is the smallest side the range message above allows. The stroke stays between rows 100 and
// 120, below the 80 rows that colouredPixels leaves out.
TEST(WindowSize, AFlatWideWindowStillShowsTheFluid) {
    AppSandbox box;
    box.writeText("swipe.jsonl", R"({"t": 0.05, "touch": "down", "id": 0, "x": 100, "y": 100}
{"t": 0.10, "touch": "move", "id": 0, "x": 700, "y": 120}
{"t": 0.15, "touch": "move", "id": 0, "x": 1300, "y": 100}
{"t": 0.20, "touch": "up", "id": 0}
{"t": 0.45, "quit": true}
)");
    auto run = box.run({"--headless", "--size", "1400x200", "--fixed-dt", "0.0166", "--script",
                        box.path("swipe.jsonl").string(), "--screenshot", box.path("shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linesWith(run.output, "Exception"), 0) << run.output;
    EXPECT_EQ(linesWith(run.output, "temporary target"), 0) << run.output;
    auto shot = Picture::load(box.path("shot.png"));
    // Also fails when the picture could not be read, as Picture::load then leaves the height at 0.
    ASSERT_EQ(shot.height, 200);
    EXPECT_GT(colouredPixels(shot), 1000);
}
}  // namespace
