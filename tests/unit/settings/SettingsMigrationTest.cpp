/*
 * Feeds settings documents in old forms to runMigrations() and checks the new form in each place
 * that holds parameters: the live sections, the chosen preset and the preset entries. A test
 * damages or ages doc, usually through everywhere(), then migrate() runs on a copy, and all(),
 * live() and entryIn() read the result. The store lives on between two migrate() calls of one
 * test, which is how steps that run once per installation are told from steps that run at every
 * loading.
 */
#include "tests/unit/settings/SettingsFixture.h"

#include <functional>

#include "settings/JsonReader.h"
#include "settings/SettingsPlaces.h"

namespace {
using Json = nlohmann::ordered_json;
// Starts from the built-in default (five presets, so seven places) and writes old forms into it.
class SettingsMigration : public SettingsFixture {
protected:
    // Collects the places anew at each call, because the pointers lead into doc and would not
    // survive its being reassigned.
    void everywhere(const std::function<void(Json&)>& change) {
        for (Json* place : SettingsPlaces::of(doc)) change(*place);
    }
    // Migrates a copy, so doc stays the input for later comparison or a second run. The returned
    // reference dies with the next migrate(), which replaces settingsObj.
    Json& migrate() {
        settings.settingsObj = std::make_unique<Json>(doc);
        settings.runMigrations(*settings.settingsObj);
        return *settings.settingsObj;
    }
    // The node at section / param in every place of the migrated document, in place order.
    std::vector<const Json*> all(const char* section, const char* param) {
        // Holds nullptr where a place lacks the parameter, so a test can check absence too. The
        // pointers are valid until the next migrate().
        std::vector<const Json*> nodes;
        for (Json* place : SettingsPlaces::of(*settings.settingsObj))
            nodes.push_back(JsonReader::at(place, {section, param}));
        return nodes;
    }
    Json& live(const char* section, const char* param) { return (*settings.settingsObj)["sections"][section][param]; }
    // Takes the root as an argument, so that the same helper serves doc before the migration and
    // the result after it.
    Json& chosenIn(Json& root) { return root["Presets"]["Choose ..."]["current"]["value"]; }
    Json& entryIn(Json& root, int i) { return root["Presets"]["Choose ..."]["all"][i]["value"]; }

    Json doc = builtIn("settingsAndroid");
};

TEST_F(SettingsMigration, VorticityRangeEndsAt150FromEitherOldForm) {
    struct Case {
        Json before, after;
    };
    // 10 and 40 are the two old ends and become 150. 25 is neither and stays, and the text "10"
    // stays because a string is not taken for the number.
    for (const auto& c : {Case{10, 150}, Case{40, 150}, Case{25, 25}, Case{"10", "10"}}) {
        SCOPED_TRACE(c.before.dump());
        // The previous case overwrote "to" in every place, so each case begins again from the
        // default.
        doc = builtIn("settingsAndroid");
        everywhere([&](Json& s) { s["Fluid"]["Vorticity"]["to"] = c.before; });
        migrate();
        for (const Json* node : all("Fluid", "Vorticity")) EXPECT_EQ((*node)["to"], c.after);
    }
}

// The step is guarded by "sizeMigration" in the store, not by the document. The first run moves
// 0.24 to 0.4 and sets the flag to 1; after that 0.24 counts as the user's own choice.
TEST_F(SettingsMigration, SplatSizeMovesOncePerInstallation) {
    everywhere([](Json& s) { s["Fluid"]["Size"]["current"] = 0.24; });
    migrate();
    // The new value is written in single precision, so it reads back as about 0.40000001 and would
    // not equal the double 0.4.
    for (const Json* node : all("Fluid", "Size")) EXPECT_EQ((*node)["current"].get<double>(), double(0.4f));
    EXPECT_EQ(store->getInt("sizeMigration"), 1);

    doc["sections"]["Fluid"]["Size"]["current"] = 0.24;  // the user goes back to 0.24 later
    migrate();
    EXPECT_EQ(live("Fluid", "Size")["current"].get<double>(), 0.24);
}

// 0.24f widens to about 0.23999999, which is not equal to the double 0.24. The step compares
// exactly, so it neither moves the size nor sets its flag.
TEST_F(SettingsMigration, SplatSizeWrittenInSinglePrecisionIsLeftAlone) {
    doc["sections"]["Fluid"]["Size"]["current"] = 0.24f;
    migrate();
    EXPECT_EQ(live("Fluid", "Size")["current"].get<double>(), double(0.24f));
    EXPECT_EQ(store->getInt("sizeMigration"), 0);
}

// Unlike the size step this one has no flag. It writes "to" without looking at what was there, so
// the 10 is replaced and the erased node comes into being.
TEST_F(SettingsMigration, DurabilityRangeIsSetAtEveryLoadingEvenWhereAbsent) {
    doc["sections"]["Fluid"]["Durability"]["to"] = 10;
    entryIn(doc, 1)["Fluid"].erase("Durability");
    Json& result = migrate();
    for (const Json* node : all("Fluid", "Durability")) EXPECT_EQ((*node)["to"], 4);
    // The new node holds nothing but "to": the step does not fill in a current value or a type.
    EXPECT_EQ(entryIn(result, 1)["Fluid"]["Durability"], (Json{{"to", 4.0f}}));
}

// Two repairs of single fields: the third resolution option goes from 2048 to 1536, and the lower
// end of the density range from 0.1 to -0.3.
TEST_F(SettingsMigration, ResolutionOptionAndSunraysDensityRange) {
    everywhere([](Json& s) {
        s["Fluid"]["Resolution"]["all"][2]["value"] = 2048;
        s["Sunrays"]["Density"]["from"] = 0.1;
    });
    migrate();
    for (const Json* node : all("Fluid", "Resolution")) EXPECT_EQ((*node)["all"][2]["value"], 1536);
    for (const Json* node : all("Sunrays", "Density")) EXPECT_EQ((*node)["from"].get<double>(), -0.3);
}

TEST_F(SettingsMigration, AbsentParametersAreInsertedEverywhereAndTheWithdrawnOneRemoved) {
    everywhere([](Json& s) {
        s["Bloom"].erase("Amplify saturation");
        s["Fluid"].erase("Warp");
        s["Others"].erase("FPS");
        s["Others"].erase("Tap menu");
        // The removal does not hang on the complexity overhaul: the list still has its five
        // options here.
        s["Fluid"]["Fast dissipation"] = {{"current", true}, {"type", "bool"}};
    });
    migrate();
    // "current" stands before "type" because the order of keys counts in the comparison.
    const Json switchNode = {{"current", false}, {"type", "bool"}};
    for (auto [section, param] : {std::pair{"Bloom", "Amplify saturation"}, {"Fluid", "Warp"}, {"Others", "Tap menu"}})
        for (const Json* node : all(section, param)) EXPECT_EQ(*node, switchNode) << param;
    for (const Json* node : all("Others", "FPS")) EXPECT_EQ(*node, builtIn("fps"));
    for (const Json* node : all("Fluid", "Fast dissipation")) EXPECT_EQ(node, nullptr);
    // Reading the removed parameter gives false, so code that still asks for it gets "off".
    EXPECT_FALSE(settings.getBool("Fluid", "Fast dissipation"));
}

// Ages everything the overhaul touches at once. What sets it off is a complexity list of exactly
// three options; afterwards the list has five, which keeps the overhaul from running again.
TEST_F(SettingsMigration, ComplexityOverhaulRunsOnceOnThreeOptions) {
    const Json three = Json::parse(R"([{"name":"Low","value":64},{"name":"Medium","value":128},{"name":"High","value":256}])");
    everywhere([&](Json& s) {
        s["Fluid"]["Complexity"]["all"] = three;
        // High is chosen in every place, so that the checks can tell the live choice, which is
        // reset to Medium, from the presets' choices, which stay.
        s["Fluid"]["Complexity"]["current"] = {{"name", "High"}, {"value", 256}};
        s["Fluid"].erase("Invert direction");
        s["Fluid"]["Fast dissipation"] = {{"current", false}, {"type", "bool"}};
        s["Fluid"]["Force durability"]["current"] = 0;
        s["Bloom"].erase("Spotlight");
        s["Bloom"].erase("Bloom radial");
        // Present but without its "showIf" keys: the overhaul must add these and leave the value
        // true alone.
        s["Bloom"]["Amplify saturation"] = {{"current", true}, {"type", "bool"}};
        s["Others"].erase("Record button");
        Json& options = s["Color"]["Type"]["all"];
        options.erase(options.end() - 2, options.end());  // drop "Random Time" and "Pos. based gradient"
    });
    // One value below the new lower end of 0.2 and one inside the range: 0.1 is raised to 0.2,
    // while 0.5 stays.
    entryIn(doc, 0)["Fluid"]["Movement durability"]["current"] = 0.1;
    entryIn(doc, 1)["Fluid"]["Movement durability"]["current"] = 0.5;
    doc["sections"]["Color"].erase("Pos. based gradient");  // step 12 runs too and appends after step 9
    Json& result = migrate();

    for (const Json* node : all("Fluid", "Complexity")) EXPECT_EQ(JsonReader::count(&(*node)["all"]), 5u);
    EXPECT_EQ(live("Fluid", "Complexity")["current"], (Json{{"name", "Medium"}, {"value", 128}}));
    EXPECT_EQ(entryIn(result, 0)["Fluid"]["Complexity"]["current"]["value"], 256);  // presets keep their choice
    for (const Json* node : all("Fluid", "Fast dissipation")) EXPECT_EQ(node, nullptr);
    for (const Json* node : all("Fluid", "Invert direction")) EXPECT_EQ((*node)["current"], false);
    for (const Json* node : all("Fluid", "Force durability")) EXPECT_EQ((*node)["current"], 1);
    // The live node is replaced as a whole, its current value included, whereas the presets keep
    // theirs as far as the range allows.
    EXPECT_EQ(live("Fluid", "Movement durability"),
              (Json{{"from", 0.2f}, {"to", 2.0f}, {"current", 0.99f}, {"type", "float"}}));
    EXPECT_EQ(entryIn(result, 0)["Fluid"]["Movement durability"]["current"], 0.2f);
    EXPECT_EQ(entryIn(result, 1)["Fluid"]["Movement durability"]["current"], 0.5);
    for (const Json* node : all("Bloom", "Spotlight"))
        EXPECT_EQ(*node, Json::parse(R"({"current":false,"type":"bool","showIfName":"Enabled","showIfValue":true})"));
    for (const Json* node : all("Bloom", "Amplify saturation")) {
        EXPECT_EQ((*node)["showIfName"], "Enabled");
        EXPECT_EQ((*node)["current"], true);  // the user's value stays
    }
    for (const Json* node : all("Others", "Record button")) EXPECT_NE(node, nullptr);
    const Json& options = live("Color", "Type")["all"];
    // The order shows that both steps ran: "Random Time" comes from the earlier one and the
    // gradient option is appended behind it.
    EXPECT_EQ(options[options.size() - 2]["name"], "Random Time");
    EXPECT_EQ(options.back()["name"], "Pos. based gradient");
    EXPECT_EQ(live("Color", "Pos. based gradient"), builtIn("posBasedGrad"));

    // A second loading finds the new form: nothing changes any more.
    doc = result;
    EXPECT_EQ(migrate(), doc);
}

// A missing "Spotlight" is not enough to bring it back. Its insertion belongs to the overhaul,
// which looks at the number of complexity options.
TEST_F(SettingsMigration, FiveComplexityOptionsSkipTheOverhaul) {
    everywhere([](Json& s) { s["Bloom"].erase("Spotlight"); });
    migrate();
    for (const Json* node : all("Bloom", "Spotlight")) EXPECT_EQ(node, nullptr);
}

// One gap is enough to write the built-in node into every place, so the user's live choice of 1080
// is replaced although the live sections were complete.
TEST_F(SettingsMigration, ParameterMissingOnlyInTheChosenPresetResetsTheLiveOne) {
    chosenIn(doc)["Others"].erase("Record quality");
    chosenIn(doc)["Color"].erase("Pos. based gradient");
    doc["sections"]["Others"]["Record quality"]["current"] = {{"name", "Full HD 1080"}, {"value", 1080}};
    migrate();
    for (const Json* node : all("Others", "Record quality")) EXPECT_EQ(*node, builtIn("recorderQuality"));
    const Json& options = live("Color", "Type")["all"];
    // One is the option the default already had, the other was appended along with the inserted
    // parameter.
    EXPECT_EQ(std::count_if(options.begin(), options.end(), [](const Json& o) { return o["name"] == "Pos. based gradient"; }), 2);
}

TEST_F(SettingsMigration, UnusableBuiltInResourceSkipsOnlyItsStep) {
    // This is valid JSON, but an array where the step needs an object, and it is reported in the
    // same words as a missing resource.
    shadowResource("recorderQuality", "[\"not an object\"]");
    everywhere([](Json& s) {
        s["Others"].erase("Record quality");
        s["Others"].erase("Tap menu");
    });
    Log::Capture log;
    migrate();
    EXPECT_TRUE(log.contains("recorderQuality is missing or unreadable"));
    for (const Json* node : all("Others", "Record quality")) EXPECT_EQ(node, nullptr);
    for (const Json* node : all("Others", "Tap menu")) EXPECT_NE(node, nullptr);  // later steps still run
    // The skipped step does not hold back the save at the end.
    EXPECT_EQ(stored(), *settings.settingsObj);
}

// Migrations save without asking whether anything changed, unlike the merge of new sections. The
// equality also shows that the built-in default is already in the new form.
TEST_F(SettingsMigration, SavesEvenWhenNothingApplied) {
    Json& result = migrate();
    EXPECT_EQ(result, doc);
    EXPECT_EQ(stored(), doc);
}

TEST_F(SettingsMigration, MalformedPlacesNeitherThrowNorSpread) {
    // Presets whose values are not objects, a section that is a number: steps skip what they cannot walk.
    doc["Presets"]["Choose ..."]["all"] = Json::parse(R"([3, {"name": "x"}, {"name": "y", "value": "text"}])");
    doc["sections"]["Sunrays"] = 7;
    // Three elements match the option count that starts the overhaul, but as numbers they have no
    // name or value to read.
    doc["sections"]["Fluid"]["Complexity"]["all"] = Json::array({1, 2, 3});
    EXPECT_NO_THROW(migrate());
    EXPECT_EQ((*settings.settingsObj)["sections"]["Sunrays"], 7);
    // The text is still there: a preset value that is not an object is passed over and not
    // replaced by one.
    EXPECT_EQ((*settings.settingsObj)["Presets"]["Choose ..."]["all"][2]["value"], "text");
}
}  // namespace
