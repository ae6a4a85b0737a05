/*
 * Finds every sections-shaped node of a settings document and applies one edit to each. The edits
 * work on pointers into the caller's tree, collected first and then written through one by one.
 * Each write goes below its own place, so the pointers still to be visited stay usable.
 */
#include "settings/SettingsPlaces.h"

#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

using Json = SettingsPlaces::Json;

std::vector<Json*> SettingsPlaces::of(Json& root) {
    std::vector<Json*> places;
    if (Json* live = JsonWriter::find(root, {"sections"})) places.push_back(live);
    auto rest = presets(root);
    places.insert(places.end(), rest.begin(), rest.end());
    return places;
}

// The chosen preset's value is stored apart from the entry it came from, so both are collected.
// Missing pieces are skipped: an entry without "value" adds no pointer, and the list is never
// filled with nulls.
std::vector<Json*> SettingsPlaces::presets(Json& root) {
    std::vector<Json*> places;
    if (Json* chosen = JsonWriter::find(root, {"Presets", "Choose ...", "current", "value"})) places.push_back(chosen);
    Json* entries = JsonWriter::find(root, {"Presets", "Choose ...", "all"});
    if (entries && entries->is_array())
        for (Json& entry : *entries)
            if (Json* value = JsonWriter::find(entry, {"value"})) places.push_back(value);
    return places;
}

void SettingsPlaces::setField(Json& root, const std::string& section, const std::string& param,
                              const std::string& field, const Json& value) {
    for (Json* place : of(root)) JsonWriter::set(*place, {section, param, field}, value);
}

// Replaces the whole node, so fields a preset had changed in it are lost; setField keeps the other
// fields.
void SettingsPlaces::insert(Json& root, const std::string& section, const std::string& param, const Json& node) {
    for (Json* place : of(root)) JsonWriter::set(*place, {section, param}, node);
}

void SettingsPlaces::remove(Json& root, const std::string& section, const std::string& param) {
    for (Json* place : of(root)) JsonWriter::remove(*place, {section, param});
}

// Unlike the other edits this treats the live sections apart, because only the presets are tested
// for having the list first.
void SettingsPlaces::appendOption(Json& root, const std::string& section, const std::string& param, const Json& entry) {
    if (Json* live = JsonWriter::find(root, {"sections"})) JsonWriter::append(*live, {section, param, "all"}, entry);
    // A preset without the option list holds only what differs from the built-in values, whose list
    // has the option already: a list of that one option would replace it when the preset loads.
    for (Json* place : presets(root))
        if (JsonReader::at(place, {section, param, "all"})) JsonWriter::append(*place, {section, param, "all"}, entry);
}
