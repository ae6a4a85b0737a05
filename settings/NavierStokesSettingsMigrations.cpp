// Bringing stored documents of older versions up to date. Every step but one recognises the old
// form from the live sections and changes the three places together; the steps run in a fixed
// order and each sees what the earlier ones left.
#include "platform/store/PreferenceStore.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/NavierStokesSettings.h"
#include "settings/SettingsDocument.h"
#include "settings/SettingsPlaces.h"

using Json = NavierStokesSettings::Json;

namespace {
const Json* live(const Json& root, const char* section, const char* param) {
    return JsonReader::at(&root, {"sections", section, param});
}

const Json* chosen(const Json& root, const char* section, const char* param) {
    return JsonReader::at(&root, {"Presets", "Choose ...", "current", "value", section, param});
}

const Json* liveField(const Json& root, const char* section, const char* param, const char* field) {
    return JsonReader::member(live(root, section, param), field);
}

Json boolNode() { return {{"current", false}, {"type", "bool"}}; }

Json bloomSwitchNode() {
    return {{"current", false}, {"type", "bool"}, {"showIfName", "Enabled"}, {"showIfValue", true}};
}

Json listEntry(const char* text) { return {{"name", text}, {"value", text}}; }

// Asks the live sections alone; when the parameter is there, the presets are not looked at.
void insertWhenMissing(Json& root, const char* section, const char* param) {
    if (JsonReader::isMissing(live(root, section, param))) SettingsPlaces::insert(root, section, param, boolNode());
}

// Inserts a built-in one-parameter resource; false (and a log line) when it is unusable.
bool insertBuiltIn(Json& root, const std::string& resource, const char* section, const char* param) {
    auto node = SettingsDocument::builtInObject(resource);
    if (!node) return false;
    SettingsPlaces::insert(root, section, param, *node);
    return true;
}

void vorticityRange(Json& root) {
    // The two tests chain: a limit of 10 becomes 40 and, read afresh by the second test, 150 in
    // the same run. A stored 40 goes to 150 directly, and any other limit is left alone.
    if (JsonReader::equals(liveField(root, "Fluid", "Vorticity", "to"), 10.0))
        SettingsPlaces::setField(root, "Fluid", "Vorticity", "to", 40);
    if (JsonReader::equals(liveField(root, "Fluid", "Vorticity", "to"), 40.0))
        SettingsPlaces::setField(root, "Fluid", "Vorticity", "to", 150);
}

void splatSize(Json& root) {
    // Once per installation: a user who sets 0.24 again afterwards keeps it.
    PreferenceStore* store = PreferenceStore::instance();
    if (!store || store->getInt("sizeMigration") != 0) return;
    if (!JsonReader::equals(liveField(root, "Fluid", "Size", "current"), 0.24)) return;
    // Set before the change and only when 0.24 was found; a document with another size leaves the
    // flag at 0, so the question is asked again at the next start.
    store->setInt("sizeMigration", 1);
    SettingsPlaces::setField(root, "Fluid", "Size", "current", 0.4f);
}

void resolutionOption(Json& root) {
    // Position 2 is the third option. After the change it reads 1536, so the test fails on later
    // starts; the option's name and a "current" that already holds 2048 are not touched.
    if (!JsonReader::equals(JsonReader::at(live(root, "Fluid", "Resolution"), {"all", 2, "value"}), 2048.0)) return;
    for (Json* place : SettingsPlaces::of(root)) JsonWriter::set(*place, {"Fluid", "Resolution", "all", 2, "value"}, 1536);
}

void complexityOptions(Json& root) {
    const Json options = Json::array({{{"name", "Low"}, {"value", 64}},
                                      {{"name", "Fairly Low"}, {"value", 96}},
                                      {{"name", "Medium"}, {"value", 128}},
                                      {{"name", "Fairly high"}, {"value", 192}},
                                      {{"name", "High"}, {"value", 256}}});
    // Only the live sections move to "Medium"; presets keep their own choice.
    SettingsPlaces::setField(root, "Fluid", "Complexity", "all", options);
    // Name and value are read by separate accessors, so both halves of the choice have to move
    // together.
    JsonWriter::set(root, {"sections", "Fluid", "Complexity", "current", "name"}, "Medium");
    JsonWriter::set(root, {"sections", "Fluid", "Complexity", "current", "value"}, 128);
}

void movementDurability(Json& root) {
    // The live parameter is replaced whole, whatever it held, and starts at 0.99; a list of pairs
    // that each begin with a text becomes a JSON object.
    JsonWriter::set(root, {"sections", "Fluid", "Movement durability"},
                    {{"from", 0.2f}, {"to", 2.0f}, {"current", 0.99f}, {"type", "float"}});
    // Presets keep their own value, raised into the new range.
    for (Json* place : SettingsPlaces::presets(root)) {
        JsonWriter::set(*place, {"Fluid", "Movement durability", "from"}, 0.2f);
        JsonWriter::set(*place, {"Fluid", "Movement durability", "to"}, 2.0f);
        // Looked up after the two writes above, because adding "from" or "to" can move the members
        // and leave an earlier pointer dangling.
        const Json* current = JsonReader::at(place, {"Fluid", "Movement durability", "current"});
        // 0.05 is raised to 0.2 and 0.9 stays; a value above 2 is not lowered here.
        if (JsonReader::toFloat(current) < 0.2f) JsonWriter::set(*place, {"Fluid", "Movement durability", "current"}, 0.2f);
    }
}

void complexityOverhaul(Json& root) {
    // Three options mark the old form. complexityOptions writes five, so the step does not repeat
    // on the next start, which the appended option and the overwritten values below depend on.
    if (JsonReader::count(liveField(root, "Fluid", "Complexity", "all")) != 3) return;
    complexityOptions(root);
    SettingsPlaces::insert(root, "Fluid", "Invert direction", boolNode());
    SettingsPlaces::remove(root, "Fluid", "Fast dissipation");
    movementDurability(root);
    // From here values are overwritten rather than clamped, so a repeat would undo what the user
    // has since chosen.
    SettingsPlaces::setField(root, "Fluid", "Force durability", "current", 1.0f);
    SettingsPlaces::appendOption(root, "Color", "Type", listEntry("Random Time"));
    SettingsPlaces::setField(root, "Sunrays", "Weight", "to", 1.0f);
    SettingsPlaces::setField(root, "Sunrays", "Weight", "current", 1.0f);
    SettingsPlaces::setField(root, "Bloom", "Intensity", "current", 0.8f);
    SettingsPlaces::insert(root, "Bloom", "Spotlight", bloomSwitchNode());
    SettingsPlaces::insert(root, "Bloom", "Bloom radial", bloomSwitchNode());
    SettingsPlaces::setField(root, "Bloom", "Amplify saturation", "showIfName", "Enabled");
    SettingsPlaces::setField(root, "Bloom", "Amplify saturation", "showIfValue", true);
    SettingsPlaces::insert(root, "Others", "Record button", boolNode());
}

// Unlike insertWhenMissing, this also notices a chosen preset that lacks the parameter while the
// live sections have it.
bool missingLiveOrChosen(const Json& root, const char* section, const char* param) {
    return JsonReader::isMissing(live(root, section, param)) || JsonReader::isMissing(chosen(root, section, param));
}
}  // namespace

void NavierStokesSettings::runMigrations(Json& settings) {
    Json& root = settings;
    // Runs before complexityOverhaul, so that the parameter is there when that step adds its
    // condition to it.
    insertWhenMissing(root, "Bloom", "Amplify saturation");
    if (!JsonReader::isMissing(live(root, "Fluid", "Fast dissipation"))) SettingsPlaces::remove(root, "Fluid", "Fast dissipation");
    vorticityRange(root);
    splatSize(root);
    if (JsonReader::equals(liveField(root, "Sunrays", "Density", "from"), 0.1))
        SettingsPlaces::setField(root, "Sunrays", "Density", "from", -0.3);
    resolutionOption(root);
    // No test is needed: writing the same limit at each start changes nothing further.
    SettingsPlaces::setField(root, "Fluid", "Durability", "to", 4.0f);
    complexityOverhaul(root);
    insertWhenMissing(root, "Fluid", "Warp");
    if (missingLiveOrChosen(root, "Others", "Record quality")) insertBuiltIn(root, "recorderQuality", "Others", "Record quality");
    // The order inside the condition matters: the option is added to "Color" / "Type" only if the
    // parameter behind it could be inserted.
    if (missingLiveOrChosen(root, "Color", "Pos. based gradient") &&
        insertBuiltIn(root, "posBasedGrad", "Color", "Pos. based gradient"))
        SettingsPlaces::appendOption(root, "Color", "Type", listEntry("Pos. based gradient"));
    if (JsonReader::isMissing(live(root, "Others", "FPS"))) insertBuiltIn(root, "fps", "Others", "FPS");
    insertWhenMissing(root, "Others", "Tap menu");
    // Saves whether or not a step changed anything, so awake need not ask.
    saveSettings();
}
