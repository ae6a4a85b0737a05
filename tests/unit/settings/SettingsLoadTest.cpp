/*
 * Puts a document in the preference store, lets awake() load it, then looks at both the live
 * document in settingsObj and the text stored again. The cases run from no document through
 * damaged ones to old ones that need migrating. Later tests change the live document in place and
 * call a save or refresh, which is how the app's values reach the store, the host's frame rate and
 * the autopilot. Expected values come largely from the built-in settingsAndroid document.
 */
#include "tests/unit/settings/SettingsFixture.h"

#include "input/TouchAutoPilot.h"
#include "settings/JsonReader.h"
#include "settings/PresetValue.h"
#include "settings/SettingsDocument.h"

namespace {
using Json = nlohmann::ordered_json;
class SettingsLoad : public SettingsFixture {};

TEST_F(SettingsLoad, FirstStartStoresTheBuiltInDefault) {
    // Stored empty text must act like no stored document: the default is loaded and nothing is
    // kept aside as unreadable.
    for (bool storedEmptyText : {false, true}) {
        SCOPED_TRACE(storedEmptyText ? "stored empty text" : "no stored document");
        if (storedEmptyText) store->setString("settings", "");
        NavierStokesSettings fresh;
        fresh.awake();
        ASSERT_TRUE(fresh.settingsObj);
        // The built-in default is already up to date, so merge and migrations leave it as shipped.
        EXPECT_EQ(*fresh.settingsObj, builtIn("settingsAndroid"));
        EXPECT_EQ(store->getString("settings"), SettingsDocument::compactText(*fresh.settingsObj));
        // Parsing and dumping again drops any spacing but keeps member order, so equality holds
        // only if the stored text was already compact.
        EXPECT_EQ(store->getString("settings"), stored().dump());  // compact text
        EXPECT_FALSE(store->hasKey("settings.unreadable"));
        store->deleteKey("settings");
    }
}

TEST_F(SettingsLoad, StoredDocumentIsKept) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Fluid"]["Speed"]["current"] = 2.5;
    doc["Extra"] = "kept";  // unknown root members survive
    store->setString("settings", doc.dump());
    settings.awake();
    EXPECT_FLOAT_EQ(settings.getFloat("Fluid", "Speed"), 2.5f);
    EXPECT_EQ(stored()["Extra"], "kept");
}

TEST_F(SettingsLoad, UnreadableStoredTextIsKeptAsideAndTheDefaultLoaded) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Only the first text is malformed. The others are well-formed JSON without a usable document:
    // a root that is no object, an empty object, or sections given as an array. The last is an
    // array nested 100000 deep, which must be refused without exhausting the stack.
    for (const std::string& text : std::vector<std::string>{"{not json", "[1, 2]", "\"text\"", "{}",
                                   R"({"sections": [], "Presets": {"Choose ...": {"current": {"value": {}}}}})", deep}) {
        SCOPED_TRACE(text.substr(0, 60));
        store->setString("settings", text);
        Log::Capture log;
        NavierStokesSettings fresh;
        fresh.awake();
        EXPECT_EQ(store->getString("settings.unreadable"), text);
        const auto lines = log.lines();
        // One line per load: the problem is reported, but not repeated by later steps.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("unreadable") != std::string::npos; }),
                  1);
        ASSERT_TRUE(fresh.settingsObj);
        EXPECT_EQ(*fresh.settingsObj, builtIn("settingsAndroid"));
        // The next round expects the plain key again; with this copy left in place, its text would
        // be kept under a numbered name.
        store->deleteKey("settings.unreadable");
    }
}

// One bad spot hides nothing else: the text is kept whole under a name of its own, and what it
// held around the bad spot is loaded.
TEST_F(SettingsLoad, ADamagedDocumentKeepsAllThatCanBeRead) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Fluid"]["Speed"]["current"] = 2.5;
    // The preset takes a copy of the sections, so the text now holds speed 2.5 both in the live
    // values and in Mine.
    doc["Presets"]["Choose ..."]["all"].push_back({{"name", "Mine"}, {"value", doc["sections"]}});
    const std::string good = doc.dump();
    Json deep = Json::object();
    // Each pass wraps the object once more, giving 200 levels under Deep, more than
    // SettingsDocument::maxDepth allows.
    for (int i = 0; i < 200; ++i) deep = Json{{"d", deep}};
    doc["sections"]["Fluid"]["Deep"] = deep;
    const std::string tooDeep = doc.dump();
    std::string overflow = good;
    // Replaces the first 2.5, the live speed, since the sections come before the presets. 1e400 is
    // beyond the largest double, about 1.8e308, so that one value falls back to the built-in 1
    // while Mine stays readable.
    overflow.replace(overflow.find("2.5"), 3, "1e400");
    // Ends inside a literal with every bracket still open. The sections before it are complete, so
    // speed 2.5 survives, but Mine came after the cut and is lost.
    const std::string cutOff = good.substr(0, good.find("\"Presets\"")) + "\"Presets\": {\"Choose ...\": [tru";
    struct Case { const char* what; std::string text; double speed; bool keepsMine; };
    int copies = 0;
    for (const auto& c : std::vector<Case>{{"a number no double holds", overflow, 1, true},
                                           {"a member nested too deep", tooDeep, 2.5, true},
                                           {"cut off in the presets", cutOff, 2.5, false}}) {
        SCOPED_TRACE(c.what);
        store->setString("settings", c.text);
        Log::Capture log;
        NavierStokesSettings fresh;
        fresh.awake();
        // Copies are not deleted between rounds here, so each needs a free name:
        // settings.unreadable, then settings.unreadable.1, then settings.unreadable.2.
        const std::string kept = copies ? "settings.unreadable." + std::to_string(copies) : "settings.unreadable";
        ++copies;
        EXPECT_EQ(store->getString(kept), c.text);
        EXPECT_TRUE(log.contains("Stored settings were partly unreadable; kept as " + kept));
        EXPECT_FLOAT_EQ(fresh.getFloat("Fluid", "Speed"), c.speed);  // 1: the built-in value
        int depth = 0;  // the too deep part of "Deep" is gone, what is above the limit stays
        // Counts the objects left along the chain of d members. The other two texts were made from
        // the document before Deep was added, so there the count stays 0.
        for (const Json* d = fresh.parameter("Fluid", "Deep"); d && d->is_object(); d = JsonReader::member(d, "d")) ++depth;
        EXPECT_LT(depth, SettingsDocument::maxDepth);
        const Json all = stored()["Presets"]["Choose ..."]["all"];
        ASSERT_TRUE(all.is_array());
        // Mine was appended last, so it is the last preset if it was read; otherwise a built-in
        // one stands there.
        EXPECT_EQ(all.back()["name"] == "Mine", c.keepsMine);
    }
    EXPECT_EQ(store->getString("settings.unreadable"), overflow);  // the first copy stays
}

TEST_F(SettingsLoad, RemovesTheStartupLeftovers) {
    // The leftovers sit in a second scene, so the clean-up has to look beyond the scene the
    // settings were loaded with.
    Scene& loading = host->addScene("Loading");
    GameObject& cam = loading.createObject("Cam");
    loading.createObject("BlackBackground");
    Log::Capture log;
    settings.awake();
    EXPECT_FALSE(cam.activeSelf());
    EXPECT_TRUE(cam.destroyed());
    EXPECT_EQ(host->find("BlackBackground"), nullptr);
    EXPECT_FALSE(log.contains("Setting background causes problems"));
}

TEST_F(SettingsLoad, MissingLeftoversAreLoggedAndLoadingGoesOn) {
    GameObject& cover = scene->createObject("BlackBackground");
    Log::Capture log;
    settings.awake();
    EXPECT_TRUE(log.contains("Setting background causes problems"));
    EXPECT_TRUE(cover.destroyed());  // the one that is there still goes
    EXPECT_TRUE(settings.settingsObj);
}

TEST_F(SettingsLoad, ReadingAbsentValuesCreatesNothing) {
    settings.awake();
    // A copy to compare with at the end: operator[] on a non-const Json inserts a null member for
    // a missing key, so a careless accessor would change the document just by being read.
    const Json before = *settings.settingsObj;
    EXPECT_FALSE(settings.getBool("Nope", "Nothing"));
    EXPECT_EQ(settings.getFloat("Fluid", "Nothing"), 0);
    EXPECT_EQ(settings.listValueInt("Fluid", "Speed"), 0);  // a float has no list value
    EXPECT_EQ(settings.listName("Fluid", "Nothing"), std::nullopt);
    EXPECT_EQ(settings.imageIndexText("Color", "Nothing"), std::nullopt);
    EXPECT_EQ(*settings.settingsObj, before);
}

// These are the shipped values, so a change to the built-in default document has to be repeated
// here.
TEST_F(SettingsLoad, AccessorsReadTheDefaultDocument) {
    settings.awake();
    EXPECT_EQ(settings.listValueFloat("Fluid", "Resolution"), 1536);
    EXPECT_EQ(settings.listValueInt("Fluid", "Complexity"), 128);
    EXPECT_EQ(settings.listValueText("Fluid", "Borders"), "Walls");
    EXPECT_EQ(settings.listName("Color", "Type"), "Gradient");
    EXPECT_EQ(settings.listValueText("Color", "Type"), "colorGradient");
    EXPECT_EQ(settings.imageIndexInt("Color", "Gradient"), 0);
    EXPECT_EQ(settings.imageIndexText("Color", "Pos. based gradient"), "0");
    EXPECT_EQ(settings.getText("Background", "Color"), "#000000");
    EXPECT_FLOAT_EQ(settings.getFloat("Fluid", "Size"), 0.4f);
    EXPECT_EQ(settings.getInt("Fluid", "Durability"), 3);
}

TEST_F(SettingsLoad, RefreshAutopilotConfiguresTheAutopilot) {
    // Created before loading, so that the autopilot values announced by awake() reach it.
    auto& pilot = scene->createObject("Main Camera").addComponent<TouchAutoPilot>();
    settings.awake();
    EXPECT_FALSE(pilot.enabled);  // the default document leaves it off
    EXPECT_EQ(pilot.fingers.size(), 2u);
    // A reference into the live document: the edits below are seen by refreshAutopilot() without a
    // save, as long as settingsObj is not replaced meanwhile.
    Json& autopilot = (*settings.settingsObj)["sections"]["Autopilot"];
    autopilot["Enabled"]["current"] = true;
    autopilot["Fingers"]["current"] = {{"name", "3"}, {"value", "3"}};  // a text value reads as its number
    autopilot["Speed"]["current"] = 0.75;
    settings.refreshAutopilot();
    EXPECT_TRUE(settings.autopilot.enabled);
    EXPECT_EQ(settings.autopilot.fingers, 3);
    EXPECT_FLOAT_EQ(settings.autopilot.speed, 0.75f);
    EXPECT_TRUE(pilot.enabled);
    EXPECT_EQ(pilot.fingers.size(), 3u);
    EXPECT_FLOAT_EQ(pilot.speed, 0.75f);

    autopilot["Fingers"]["current"]["value"] = "many";  // no whole number: no fingers
    settings.refreshAutopilot();
    EXPECT_TRUE(pilot.fingers.empty());
}

// One frame rate setting and the target the host must have after a save.
struct FpsCase {
    const char* name;
    const char* fpsValue;  // JSON text of "Others" / "FPS" "current" "value"; nullptr removes the parameter
    int expected;
};

class SettingsSave : public SettingsFixture, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(SettingsSave, AppliesTheFrameRateOnEverySave) {
    settings.awake();
    Json& others = (*settings.settingsObj)["sections"]["Others"];
    if (GetParam().fpsValue) others["FPS"]["current"]["value"] = Json::parse(GetParam().fpsValue);
    else others.erase("FPS");
    // The second round saves an unchanged document. The target is put back to 60 first, so a save
    // that skipped the frame rate would leave 60 where, for example, 120 is expected.
    for (int round = 0; round < 2; ++round) {
        host->setTargetFrameRate(60);
        settings.saveSettings();
        EXPECT_EQ(host->targetFrameRate(), GetParam().expected);
    }
    EXPECT_EQ(stored(), *settings.settingsObj);  // stored before anything else
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Values, SettingsSave,
                         ::testing::Values(FpsCase{"Number", "120", 120}, FpsCase{"Text", "\"30\"", 30},
                                           FpsCase{"Missing", nullptr, 0}, FpsCase{"Same", "60", 60}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {
class SettingsSaveEdge : public SettingsFixture {};

// Without awake() there is no document, and saving then must not create an entry that the next
// start would take for a stored one.
TEST_F(SettingsSaveEdge, BeforeLoadingNothingIsStored) {
    settings.saveSettings();
    EXPECT_FALSE(store->hasKey("settings"));
}

TEST_F(SettingsSaveEdge, InvalidUtf8TextIsStoredReplacedNotThrown) {
    settings.awake();
    (*settings.settingsObj)["sections"]["Others"]["Name"]["current"] = std::string("bad \xff text");
    // The byte 0xff cannot occur in UTF-8, and the JSON library's default dump throws on it, so
    // saving has to ask for replacement instead.
    EXPECT_NO_THROW(settings.saveSettings());
    EXPECT_NE(store->getString("settings").find("bad "), std::string::npos);
}
}  // namespace

// A slider step re-serialises only the live values, yet stores exactly what a whole save would;
// a change of the presets afterwards is not lost.
TEST_F(SettingsLoad, AValuesOnlySaveStoresTheWholeDocument) {
    settings.awake();
    Json& doc = *settings.settingsObj;
    doc["sections"]["Fluid"]["Speed"]["current"] = 1.75;
    settings.saveValues();
    EXPECT_EQ(store->getString("settings"), SettingsDocument::compactText(doc));
    // The new preset lies outside the live values. The whole save has to renew whatever text
    // saveValues() reuses for the rest; otherwise the values-only save below would write the
    // presets back without New.
    doc["Presets"]["Choose ..."]["all"].push_back({{"name", "New"}, {"value", Json::object()}});
    settings.saveSettings();
    doc["sections"]["Fluid"]["Speed"]["current"] = 1.5;
    settings.saveValues();
    EXPECT_EQ(store->getString("settings"), SettingsDocument::compactText(doc));
}

// A preset saved as what differs from the built-in values comes through loading's migrations as it
// was meant: its own values, and the built-in ones for the rest (no one-option list from a step
// that adds an option, no values of the reference's preset).
TEST_F(SettingsLoad, APresetOfChangedValuesOnlyKeepsItsMeaningThroughLoading) {
    Json doc = builtIn("settingsAndroid");
    doc["sections"]["Color"].erase("Pos. based gradient");  // an old document: the option step runs
    doc["Presets"]["Choose ..."]["all"].push_back({{"name", "Few"}, {"value", {{"Fluid", {{"Speed", {{"current", 2}}}}}}}});
    store->setString("settings", doc.dump());
    settings.awake();
    const Json all = stored()["Presets"]["Choose ..."]["all"];
    // Expanding fills in what the preset leaves out. Speed 2 is its own value, while the Color
    // type list and all of Bloom must equal the built-in sections, which fails if a migration
    // wrote partial entries into the preset.
    const Json few = PresetValue::expand(all.back()["value"], SettingsDocument::builtInSections());
    EXPECT_EQ(few["Fluid"]["Speed"]["current"], 2);
    EXPECT_EQ(few["Color"]["Type"]["all"], SettingsDocument::builtInSections()["Color"]["Type"]["all"]);
    EXPECT_EQ(few["Bloom"], SettingsDocument::builtInSections()["Bloom"]);
}
