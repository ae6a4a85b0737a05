/*
 * Checks the settings documents built into the program against a catalogue of parameters and a set
 * of exact values. The parameterised tests parse one document by its resource name and run for
 * both "settingsAndroid" and "settings"; the last test stands apart and compares these two and
 * some smaller resources with each other. The catalogue is checked against the live sections, the
 * chosen preset and each preset entry, so a parameter forgotten in a single preset still fails by
 * name. Expected values are literals, so a deliberate change to a shipped document needs a
 * matching change here.
 */
#include "tests/unit/settings/SettingsFixture.h"

#include <set>

#include "settings/JsonReader.h"
#include "settings/SettingsDocument.h"

namespace {
using Json = nlohmann::ordered_json;

// One row tells where a parameter lives and which "type" text its node must carry. The type also
// selects the branch in expectWellFormed, so a new type needs a branch there or its "current" goes
// unchecked.
struct Param {
    const char* section;
    const char* name;
    const char* type;
};

// Every parameter some part of the app reads or writes.
const Param catalogue[] = {
    {"Fluid", "Resolution", "list"},        {"Fluid", "Complexity", "list"},       {"Fluid", "Borders", "list"},
    {"Fluid", "Speed", "float"},            {"Fluid", "Splat Force", "float"},     {"Fluid", "Size", "float"},
    {"Fluid", "Intensity", "float"},        {"Fluid", "Vorticity", "float"},       {"Fluid", "Durability", "float"},
    {"Fluid", "Movement durability", "float"}, {"Fluid", "Force durability", "float"}, {"Fluid", "Nuances", "bool"},
    {"Fluid", "Warp", "bool"},              {"Fluid", "Invert direction", "bool"}, {"Color", "Type", "list"},
    {"Color", "Velocity", "float"},         {"Color", "Gradient", "imageList"},    {"Color", "Pos. based gradient", "imageList"},
    {"Color", "Velocity RGB", "float"},     {"Color", "First", "color"},           {"Color", "Second", "color"},
    {"Bloom", "Enabled", "bool"},           {"Bloom", "Intensity", "float"},       {"Bloom", "Threshold", "float"},
    {"Bloom", "Amplify saturation", "bool"}, {"Bloom", "Bloom radial", "bool"},    {"Bloom", "Spotlight", "bool"},
    {"Sunrays", "Enabled", "bool"},         {"Sunrays", "Density", "float"},       {"Sunrays", "Exposure", "float"},
    {"Sunrays", "Iterations", "float"},     {"Sunrays", "Weight", "float"},        {"Flare", "Enabled", "bool"},
    {"Flare", "Threshold", "float"},        {"Flare", "Stretch", "float"},         {"Flare", "Intensity", "float"},
    {"Chromatic Abb.", "Enabled", "bool"},  {"Chromatic Abb.", "Intensity", "float"}, {"Background", "Type", "list"},
    {"Background", "Color", "color"},       {"Background", "Load image", "button"}, {"Background", "Reset image", "button"},
    {"Device", "Gyrosensor", "bool"},       {"Device", "Gyro force", "float"},     {"Device", "Force Touch", "bool"},
    {"Autopilot", "Enabled", "bool"},       {"Autopilot", "Fingers", "list"},      {"Autopilot", "Speed", "float"},
    {"Music", "Enabled", "bool"},           {"Music", "Waves only", "bool"},       {"Others", "Tap menu", "bool"},
    {"Others", "Screenshot button", "bool"}, {"Others", "Record button", "bool"},  {"Others", "Record quality", "list"},
    {"Others", "FPS", "list"},
};

// Keeps the options in document order, so callers can compare whole lists. Each option is a copy,
// so an option object without "value" yields null and the caller's document gains no member.
std::vector<Json> optionValues(Json param) {
    std::vector<Json> values;
    for (Json option : JsonReader::elements(JsonReader::member(&param, "all"))) values.push_back(option["value"]);
    return values;
}

// A parameter node is usable by the menu: its "current" has the form its type needs and lies in range.
void expectWellFormed(Json node, const Param& p) {  // a copy: operator[] on it never reads past a missing member
    // A failed ASSERT leaves only this helper, not the calling test, so the loop over the
    // catalogue goes on with the next parameter.
    ASSERT_TRUE(node.is_object()) << p.section << " / " << p.name;
    EXPECT_EQ(node["type"], p.type) << p.name;
    const std::string type = p.type;
    // A missing "current" becomes null here. The bool and list checks then fail normally, while
    // the get calls for numbers and colours throw, which gtest reports as a failure of the whole
    // test.
    Json current = node["current"];
    if (type == "float") {
        // The range must have a width, since "from" equal to "to" fails, but "current" may lie
        // exactly on either end.
        EXPECT_LT(node["from"].get<double>(), node["to"].get<double>()) << p.name;
        EXPECT_GE(current.get<double>(), node["from"].get<double>()) << p.name;
        EXPECT_LE(current.get<double>(), node["to"].get<double>()) << p.name;
    } else if (type == "bool") {
        EXPECT_TRUE(current.is_boolean()) << p.name;
    } else if (type == "list") {
        bool matched = false;
        // Compares the whole option object, so a "current" with a known value under a different
        // name does not match.
        for (Json& option : node["all"]) matched |= option == current;
        EXPECT_TRUE(matched) << p.name << ": current is one of the options";
    } else if (type == "imageList") {
        // The index is stored as text and converted for the range check: with 8 pictures, "7" is
        // the last that passes. The is_string check is needed besides, because toInt also accepts
        // a plain number and reads a missing index as 0.
        int index = JsonReader::toInt(&current["index"]);
        EXPECT_TRUE(current["index"].is_string()) << p.name;
        EXPECT_TRUE(index >= 0 && index < int(node["all"].size())) << p.name;
    } else if (type == "color") {
        EXPECT_TRUE(Color::parseHtml(current.get<std::string>())) << p.name;
        // Writing the parsed colour back must give the same text, so a document may hold a colour
        // only in the spelling toHtmlRGB produces.
        EXPECT_EQ(current.get<std::string>(), Color::parseHtml(current.get<std::string>())->toHtmlRGB()) << p.name;
    } else if (type == "button") {
        // A button has no "current" to check; its "action" has to repeat the parameter's own name.
        EXPECT_EQ(node["action"], p.name);
    }
}

// The string parameter is the resource name handed to builtIn. The fixture's own resource folder
// is empty in these tests, so nothing shadows the shipped text.
class BuiltInDocument : public SettingsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuiltInDocument, EveryPlaceHoldsEveryParameterWellFormed) {
    Json doc = builtIn(GetParam());
    // Fatal, because the operator[] calls below would insert nulls for missing members and blur
    // the cause of the failures.
    ASSERT_TRUE(SettingsDocument::isComplete(doc));
    // These pointers reach into doc, so no member may be added to it while they are in use:
    // ordered_json keeps members in a vector, and growing it can move them.
    std::vector<const Json*> places = {&doc["sections"], &doc["Presets"]["Choose ..."]["current"]["value"]};
    for (Json& entry : doc["Presets"]["Choose ..."]["all"]) places.push_back(&entry["value"]);
    // The 2 stands for the live sections and the chosen preset, which are in the list before the
    // entries are added.
    EXPECT_GE(places.size(), 2u + 4u);  // at least four presets
    EXPECT_EQ(doc["sections"].size(), 11u);
    for (const Json* place : places) {
        // The catalogue names eleven different sections. An extra section fails on this count,
        // while a missing one is also named by the loop below.
        EXPECT_EQ(place->size(), 11u);
        for (const auto& p : catalogue) {
            // The failure for a missing node is not fatal, so one run lists all the gaps in all
            // the places.
            const Json* node = JsonReader::at(place, {p.section, p.name});
            if (node) expectWellFormed(*node, p);
            else ADD_FAILURE() << p.section << " / " << p.name << " missing";
        }
    }
}

TEST_P(BuiltInDocument, FixedValuesAndImageEntries) {
    Json doc = builtIn(GetParam());
    Json& s = doc["sections"];
    // The position counts as well as the value: the third resolution option must be 1536, and the
    // same value must be the chosen one.
    EXPECT_EQ(s["Fluid"]["Resolution"]["all"][2]["value"], 1536);
    EXPECT_EQ(s["Fluid"]["Resolution"]["current"]["value"], 1536);
    EXPECT_EQ(s["Fluid"]["Complexity"]["all"], Json::parse(R"([{"name":"Low","value":64},{"name":"Fairly Low","value":96},
        {"name":"Medium","value":128},{"name":"Fairly high","value":192},{"name":"High","value":256}])"));
    EXPECT_EQ(s["Fluid"]["Complexity"]["current"]["value"], 128);
    EXPECT_EQ(optionValues(s["Fluid"]["Borders"]), (std::vector<Json>{"Walls", "Connected", "No walls"}));
    EXPECT_EQ(s["Fluid"]["Vorticity"]["to"], 150);
    EXPECT_EQ(s["Fluid"]["Durability"]["to"], 4);
    // Exact comparison works for 0.2 because the JSON text and the C++ literal round to the same
    // double; 0.2f would not match.
    EXPECT_EQ(s["Fluid"]["Movement durability"]["from"], 0.2);
    EXPECT_EQ(s["Fluid"]["Movement durability"]["to"], 2);
    EXPECT_EQ(s["Fluid"]["Force durability"]["current"], 1);
    EXPECT_EQ(s["Sunrays"]["Density"]["from"], -0.3);
    EXPECT_EQ(s["Sunrays"]["Weight"]["to"], 1);
    EXPECT_EQ(s["Bloom"]["Intensity"]["current"], 0.8);
    // SettingsLoadTest reads this default as 0.4. The comparison is made at double precision.
    EXPECT_FALSE(JsonReader::equals(&s["Fluid"]["Size"]["current"], 0.24));
    for (const char* name : {"Amplify saturation", "Bloom radial", "Spotlight"}) {
        // These three parameters name the Bloom switch as their condition, and the value they wait
        // for is the boolean true, not a text.
        EXPECT_EQ(s["Bloom"][name]["showIfName"], "Enabled");
        EXPECT_EQ(s["Bloom"][name]["showIfValue"], true);
    }
    auto types = optionValues(s["Color"]["Type"]);
    // Each mode is searched for, so further modes and another order are accepted, unlike the
    // finger and frame rate lists below, which must match exactly.
    for (const char* mode : {"colorGradient", "twoColors", "RGB", "random", "Random Time", "Pos. based gradient"})
        EXPECT_NE(std::find(types.begin(), types.end(), Json(mode)), types.end()) << mode;
    EXPECT_EQ(optionValues(s["Autopilot"]["Fingers"]), (std::vector<Json>{1, 2, 3, 4, 5}));
    EXPECT_EQ(optionValues(s["Others"]["FPS"]), (std::vector<Json>{30, 60, 120}));
    auto qualities = optionValues(s["Others"]["Record quality"]);
    // The quality must be stored as a number; the text "1080" would not be found.
    EXPECT_NE(std::find(qualities.begin(), qualities.end(), Json(1080)), qualities.end());
    EXPECT_EQ(s["Background"]["Type"]["all"][0]["name"], "Color");
    EXPECT_EQ(s["Background"]["Type"]["all"][1]["name"], "Image");

    Json& gradients = s["Color"]["Gradient"]["all"];
    ASSERT_EQ(gradients.size(), 8u);
    // An entry's index text must agree with its position, so entry 3 is "Gradients/Gradient3".
    // Inserting a picture in the middle means renumbering those after it.
    for (std::size_t i = 0; i < gradients.size(); ++i) EXPECT_EQ(gradients[i]["index"], "Gradients/Gradient" + std::to_string(i));
    Json& textures = s["Color"]["Pos. based gradient"]["all"];
    ASSERT_EQ(textures.size(), 6u);
    // These entries carry the bare number, "0" to "5", without a path in front.
    for (std::size_t i = 0; i < textures.size(); ++i) EXPECT_EQ(textures[i]["index"], std::to_string(i));
}

TEST_P(BuiltInDocument, PresetsDifferAndTheChosenOneIsACopyOfAnEntry) {
    Json doc = builtIn(GetParam());
    Json& store = doc["Presets"]["Choose ..."];
    // Sets drop duplicates, so a set as large as the list proves that no two presets share a name
    // or the same dumped content.
    std::set<std::string> names, values;
    for (Json& entry : store["all"]) {
        names.insert(entry["name"].get<std::string>());
        values.insert(entry["value"].dump());
    }
    EXPECT_EQ(names.size(), store["all"].size());
    EXPECT_EQ(values.size(), store["all"].size());
    EXPECT_EQ(store["all"][0]["value"], doc["sections"]);  // the first preset restores the defaults
    bool found = false;
    // The chosen preset must equal an entry in both name and value, so a shipped document cannot
    // start with an edited preset.
    for (Json& entry : store["all"]) found |= entry == store["current"];
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Documents, BuiltInDocument, ::testing::Values("settingsAndroid", "settings"));

// The small resources repeat single parameter nodes of the default document, so an edit to either
// side must be made on the other too. Between the two full documents only "sections" is compared;
// their presets may differ.
TEST(BuiltInResources, OneParameterResourcesMatchTheDefaultDocument) {
    Json doc = Json::parse(*Resources::text("settingsAndroid"));
    EXPECT_EQ(Json::parse(*Resources::text("recorderQuality")), doc["sections"]["Others"]["Record quality"]);
    EXPECT_EQ(Json::parse(*Resources::text("posBasedGrad")), doc["sections"]["Color"]["Pos. based gradient"]);
    EXPECT_EQ(Json::parse(*Resources::text("fps")), doc["sections"]["Others"]["FPS"]);
    // The reference and the default agree, so a first start merges nothing.
    EXPECT_EQ(Json::parse(*Resources::text("settings"))["sections"], doc["sections"]);
}
}  // namespace
