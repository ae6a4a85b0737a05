// Merging whole sections that a newer built-in reference document brings into a stored document,
// in the three places, without touching the user's values in the sections it already has.
#include <algorithm>

#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/NavierStokesSettings.h"
#include "settings/SettingsDocument.h"

using Json = NavierStokesSettings::Json;

namespace {
std::vector<std::string> missingSections(const Json& stored, const Json& reference) {
    const Json* storedSections = JsonReader::member(&stored, "sections");
    std::vector<std::string> names;
    for (const auto& [name, section] : JsonReader::members(JsonReader::member(&reference, "sections")).items())
        if (!JsonReader::member(storedSections, name)) names.push_back(name);
    return names;
}

// A copy of the first sections-shaped object among the candidates, or an empty object.
Json firstObject(std::initializer_list<const Json*> candidates) {
    for (const Json* candidate : candidates)
        if (candidate && candidate->is_object()) return *candidate;
    return Json::object();
}

}  // namespace

void NavierStokesSettings::insertNewSectionsFromSourceFile(Json& settings) {
    auto reference = SettingsDocument::builtInObject("settings");
    if (!reference) return;
    const auto names = missingSections(settings, *reference);
    if (names.empty()) return;

    // Templates are copied before the live merge below reuses the reference's sections. A reference
    // without preset entries falls back on its chosen preset, then on its live sections.
    const Json* refSections = JsonReader::member(&*reference, "sections");
    const Json* refChosen = JsonReader::at(&*reference, {"Presets", "Choose ...", "current", "value"});
    const Json* refFirstEntry = JsonReader::at(&*reference, {"Presets", "Choose ...", "all", 0, "value"});
    Json chosenTemplate = firstObject({refChosen, refSections});
    // A preset entry gains the new sections alone: one saved as what differs from the built-in
    // values lacks the others on purpose, and they must not come from the reference's preset.
    Json entryTemplate = Json::object();
    const Json entrySource = firstObject({refFirstEntry, refChosen, refSections});
    for (const auto& [name, section] : entrySource.items())
        if (std::find(names.begin(), names.end(), name) != names.end()) entryTemplate[name] = section;
    Json liveTemplate = firstObject({refSections});

    const Json& storedLive = JsonReader::members(JsonReader::member(&settings, "sections"));
    JsonWriter::set(settings, {"sections"}, std::move(addNewSections(storedLive, liveTemplate, names)));

    const Json& storedChosen = JsonReader::members(JsonReader::at(&settings, {"Presets", "Choose ...", "current", "value"}));
    JsonWriter::set(settings, {"Presets", "Choose ...", "current", "value"},
                    std::move(addNewSections(storedChosen, chosenTemplate, names)));

    if (Json* entries = JsonWriter::find(settings, {"Presets", "Choose ...", "all"}); entries && entries->is_array())
        for (Json& entry : *entries) {
            if (!entry.is_object()) continue;
            Json fresh = entryTemplate;  // each entry its own copy, so presets stay independent
            const Json& storedEntry = JsonReader::members(JsonReader::member(&entry, "value"));
            JsonWriter::set(entry, {"value"}, std::move(addNewSections(storedEntry, fresh, names)));
        }

    // Saved, then announced: the menu rebuilds its rows with the new sections.
    save(false, {SettingsChange::Kind::sectionsAdded, *this});
}

Json& NavierStokesSettings::addNewSections(const Json& settings, Json& settingsPreset,
                                           const std::vector<std::string>& sectionsToInsert) {
    if (!settingsPreset.is_object()) settingsPreset = Json::object();
    // Copy first: `settings` may live inside the tree that receives the result.
    const Json copy = settings;
    for (const auto& [name, section] : JsonReader::members(&copy).items())
        if (std::find(sectionsToInsert.begin(), sectionsToInsert.end(), name) == sectionsToInsert.end())
            settingsPreset[name] = section;
    return settingsPreset;
}

Json NavierStokesSettings::addNewNode(const Json& settings, const Json& nodeToInsert, const std::string& sectionName,
                                      const std::string& paramName) {
    Json copy = settings;
    JsonWriter::set(copy, {sectionName, paramName}, nodeToInsert);
    return copy;
}
