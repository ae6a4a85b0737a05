// Loading a damaged stored document: every broken value reads as the nearest valid one, good values
// stay, presets come back when only they are broken, and the lot is logged in one line.
#include "tests/unit/settings/SettingsFixture.h"

#include "input/TouchAutoPilot.h"
#include "settings/JsonReader.h"

namespace {
using Json = nlohmann::ordered_json;

struct RepairCase {
    const char* section;
    const char* name;
    // Kept as text so a case can hold a value of another JSON type than the parameter's, such as
    // null, a list or a word.
    const char* stored;    // JSON text of the stored "current"
    const char* expected;  // JSON text of "current" after loading
};

class SettingsRepair : public SettingsFixture, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(SettingsRepair, ABrokenValueReadsAsTheNearestValidOne) {
    const auto& c = GetParam();
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Fluid"]["Speed"]["current"] = 2.5;  // a good value of the user's
    // On a Speed case this overwrites the 2.5 set above, which is why the check for the kept value
    // leaves those cases out.
    doc["sections"][c.section][c.name]["current"] = Json::parse(c.stored);
    store->setString("settings", doc.dump());
    Log::Capture log;
    settings.awake();
    // Numbers compare by value across JSON's integer and decimal types, so an expected 1 also
    // matches a stored 1.0.
    EXPECT_EQ(*settings.current(c.section, c.name), Json::parse(c.expected));
    EXPECT_EQ(stored()["sections"][c.section][c.name]["current"], Json::parse(c.expected));  // saved so
    if (std::string(c.name) != "Speed") {
        EXPECT_FLOAT_EQ(settings.getFloat("Fluid", "Speed"), 2.5f);
    }
    const auto lines = log.lines();
    const std::string named = std::string(c.section) + " / " + c.name;
    // Exactly one line names the parameter: none would hide the repair from the log, two would
    // mean it was reported twice.
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(named) != std::string::npos; }), 1);
}

// Speed stops at 3.0 above and 0.1 below, so 1e308 gives 3.0 and -7 gives 0.1; null, a word or a
// list holds no number and gives 1, while the text "9" is read as 9 first and then lowered to 3.0.
// For option lists the value decides and the name follows it: 0 for Complexity becomes Low with
// 64, and Ring with the valid value Connected just has its name put right. A gradient index stays
// a text: "99" ends at "7", "-3" at "0", and the number 2 becomes "2".
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsRepair,
    ::testing::Values(
        RepairCase{"Fluid", "Speed", "1e308", "3.0"}, RepairCase{"Fluid", "Speed", "-7", "0.1"},
        RepairCase{"Fluid", "Speed", "null", "1"}, RepairCase{"Fluid", "Speed", "\"fast\"", "1"},
        RepairCase{"Fluid", "Speed", "[1]", "1"}, RepairCase{"Fluid", "Speed", "\"9\"", "3.0"},
        RepairCase{"Fluid", "Force durability", "-2147483648", "0.0"},
        RepairCase{"Fluid", "Complexity", R"({"name": "Huge", "value": 1e8})", R"({"name": "High", "value": 256})"},
        RepairCase{"Fluid", "Complexity", R"({"name": "None", "value": 0})", R"({"name": "Low", "value": 64})"},
        RepairCase{"Fluid", "Resolution", R"({"name": "High", "value": 1e30})", R"({"name": "High", "value": 1536})"},
        RepairCase{"Fluid", "Borders", R"({"name": "Ring", "value": "Connected"})", R"({"name": "Connected", "value": "Connected"})"},
        RepairCase{"Autopilot", "Fingers", R"({"name": "Many", "value": 1e9})", R"({"name": "5", "value": 5})"},
        RepairCase{"Autopilot", "Fingers", "null", R"({"name": "2", "value": 2})"},
        RepairCase{"Color", "Type", R"({"name": "Odd", "value": [1]})", R"({"name": "Gradient", "value": "colorGradient"})"},
        RepairCase{"Fluid", "Nuances", "\"yes\"", "true"}, RepairCase{"Color", "First", "5", "\"#FF2A6D\""},
        RepairCase{"Color", "Gradient", R"({"index": "99"})", R"({"index": "7"})"},
        RepairCase{"Color", "Gradient", R"({"index": "-3"})", R"({"index": "0"})"},
        RepairCase{"Color", "Gradient", R"({"index": 2})", R"({"index": "2"})"},
        RepairCase{"Color", "Pos. based gradient", R"({"index": "../../etc/passwd"})", R"({"index": "0"})"},
        RepairCase{"Color", "Gradient", "null", R"({"index": "0"})"}));

class SettingsRepairWhole : public SettingsFixture {};

TEST_F(SettingsRepairWhole, GoodValuesAndDecimalTextsAreLeftAsStored) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Fluid"]["Speed"]["current"] = "0.5";  // a decimal text reads as its number
    doc["sections"]["Color"]["Type"]["current"] = {{"name", "RGB"}, {"value", "RGB"}};
    store->setString("settings", doc.dump());
    Log::Capture log;
    settings.awake();
    // The text "0.5" must stay a text: a readable value is not rewritten as a number, so the
    // sections compare equal to what was stored.
    EXPECT_EQ(stored()["sections"], doc["sections"]);
    EXPECT_FALSE(log.contains("nearest valid"));
}

TEST_F(SettingsRepairWhole, BrokenNodesAndMissingParametersComeFromTheDefaultInOneLogLine) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Fluid"]["Size"] = 7;
    doc["sections"]["Fluid"].erase("Complexity");
    doc["sections"]["Bloom"] = "gone";
    doc["sections"]["Fluid"]["Speed"]["from"] = "low";  // a broken range: the built-in one
    // Out of range as well: the range has to be mended before the value is limited by it, so 50
    // ends at 3.0.
    doc["sections"]["Fluid"]["Speed"]["current"] = 50;
    doc["sections"]["Autopilot"]["Fingers"]["all"] = 3;
    // A null choice reads as 2 in the cases above, so reading 3 afterwards shows that the list was
    // restored without resetting the choice.
    doc["sections"]["Autopilot"]["Fingers"]["current"] = {{"name", "3"}, {"value", 3}};
    store->setString("settings", doc.dump());
    Log::Capture log;
    settings.awake();
    const Json defaults = builtIn("settingsAndroid")["sections"];
    const Json& fluid = (*settings.settingsObj)["sections"]["Fluid"];
    EXPECT_EQ(fluid["Size"], defaults["Fluid"]["Size"]);
    EXPECT_EQ(fluid["Complexity"], defaults["Fluid"]["Complexity"]);
    EXPECT_EQ((*settings.settingsObj)["sections"]["Bloom"], defaults["Bloom"]);
    EXPECT_EQ(fluid["Speed"]["from"], defaults["Fluid"]["Speed"]["from"]);
    EXPECT_EQ(fluid["Speed"]["current"], 3.0);
    EXPECT_EQ(settings.listValueInt("Autopilot", "Fingers"), 3);  // the options back, the choice kept
    // awake also hands the repaired value on to the autopilot, without a further call.
    EXPECT_EQ(settings.autopilot.fingers, 3);
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("nearest valid") != std::string::npos; }),
              1);
}

TEST_F(SettingsRepairWhole, AParameterANewerVersionBringsArrivesInAStoredDocumentWithItsDefault) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Device"].erase("Adaptive quality");  // as the version before it stored it
    doc["sections"]["Device"]["Gyro force"]["current"] = 2.5;
    store->setString("settings", doc.dump());
    settings.awake();
    // Kept under a name because the references taken below point into it.
    const Json saved = stored();
    // at throws when a key is missing, where [] on a const document would be undefined.
    const Json& device = saved.at("sections").at("Device");
    EXPECT_EQ(device.at("Adaptive quality"), builtIn("settingsAndroid")["sections"]["Device"]["Adaptive quality"]);
    EXPECT_TRUE(settings.getBool("Device", "Adaptive quality"));
    EXPECT_EQ(device.at("Gyro force").at("current"), 2.5) << "the user's own values stay";
}

TEST_F(SettingsRepairWhole, TheAutopilotNeverMakesMoreThanItsMostFingers) {
    TouchAutoPilot pilot;
    // Asks the autopilot itself for a billion, so the limit holds even for a count that did not
    // pass through the settings.
    pilot.initialize(1'000'000'000);
    EXPECT_EQ(pilot.fingers.size(), static_cast<size_t>(TouchAutoPilot::maxFingers));
}

struct PresetCase {
    const char* name;
    const char* presets;  // JSON text of the stored "Presets"; nullptr leaves it out
    // True when the stored "all" is a list and so outlives the restore, even if the chosen preset
    // is broken.
    bool entriesKept;
};

class SettingsPresetRestore : public SettingsFixture, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(SettingsPresetRestore, GoodSectionsWithoutPresetsKeepTheUsersValues) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Fluid"]["Speed"]["current"] = 2.5;
    if (GetParam().presets) doc["Presets"] = Json::parse(GetParam().presets);
    else doc.erase("Presets");
    store->setString("settings", doc.dump());
    Log::Capture log;
    settings.awake();
    EXPECT_FLOAT_EQ(settings.getFloat("Fluid", "Speed"), 2.5f);
    // Broken presets alone must not have the document counted as unreadable, as its sections are
    // good.
    EXPECT_FALSE(store->hasKey("settings.unreadable"));
    EXPECT_TRUE(log.contains("the built-in presets were restored"));
    const Json& choose = (*settings.settingsObj)["Presets"]["Choose ..."];
    const Json builtInChoose = builtIn("settingsAndroid")["Presets"]["Choose ..."];
    // The chosen preset goes back to the built-in one in all four cases, also where the stored
    // entries are kept.
    EXPECT_EQ(choose["current"], builtInChoose["current"]);
    if (GetParam().entriesKept) {
        const Json kept = Json::parse(GetParam().presets)["Choose ..."]["all"];
        ASSERT_EQ(choose["all"].size(), kept.size());
        // An empty stored list counts as kept: it stays at size 0 and is not filled with the
        // built-in entries.
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(choose["all"][i]["name"], kept[i]["name"]);
    } else {
        EXPECT_EQ(choose["all"].size(), builtInChoose["all"].size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsPresetRestore,
    ::testing::Values(PresetCase{"None", nullptr, false}, PresetCase{"NotAnObject", "5", false},
                      PresetCase{"NoChosenValue", R"({"Choose ...": {"all": [{"name": "Mine", "value": {}}], "current": {"name": "Mine"}}})", true},
                      PresetCase{"ChosenValueNotAnObject", R"({"Choose ...": {"all": [], "current": {"name": "x", "value": 3}}})", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
