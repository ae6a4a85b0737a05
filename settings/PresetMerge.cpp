/*
 * Merges two writers' preset lists by name, using the last common document as the base. mergeInto
 * changes the parsed document in place and reports whether it did; mergeTexts wraps it for stored
 * texts. Apart from the preset list, our document stays as it is.
 */
#include "settings/PresetMerge.h"

#include "settings/JsonReader.h"
#include "settings/SettingsDocument.h"

using Json = PresetMerge::Json;

namespace {
const Json* presetsOf(const Json* root) { return JsonReader::at(root, {"Presets", "Choose ...", "all"}); }

const Json* named(const Json* all, const Json& name) {
    for (const Json& preset : JsonReader::elements(all))
        if (JsonReader::equals(JsonReader::member(&preset, "name"), &name)) return &preset;
    return nullptr;
}
}  // namespace

bool PresetMerge::mergeInto(Json& ours, const Json* base, const Json& theirs) {
    Json* all = ours.is_object() ? &ours : nullptr;
    // Checked step by step because operator[] on a mutable object would create a missing key.
    for (const char* key : {"Presets", "Choose ...", "all"}) {
        if (!all || !all->is_object() || !all->contains(key)) return false;
        all = &(*all)[key];
    }
    if (!all->is_array()) return false;
    const Json* basePresets = presetsOf(base);
    bool changed = false;
    for (const Json& preset : JsonReader::elements(presetsOf(&theirs))) {
        const Json* name = JsonReader::member(&preset, "name");
        if (!name || !name->is_string()) continue;
        Json* mine = nullptr;
        // Searched anew for each preset, since push_back below may move the entries.
        for (Json& entry : *all)
            if (JsonReader::equals(JsonReader::member(&entry, "name"), name)) mine = &entry;
        if (!mine) {
            all->push_back(preset);
            changed = true;
            continue;
        }
        const Json* before = named(basePresets, *name);
        // Theirs wins only where ours still equals the base: base 1, ours 1, theirs 2 gives 2, but
        // ours 3 stays 3.
        if (*mine != preset && before && *mine == *before) {
            *mine = preset;
            changed = true;
        }
    }
    return changed;
}

std::string PresetMerge::mergeTexts(const std::string& base, const std::string& theirs, const std::string& ours) {
    auto mine = SettingsDocument::parseObject(ours);
    auto other = SettingsDocument::parseObject(theirs);
    if (!mine || !other) return ours;
    auto before = SettingsDocument::parseObject(base);
    // Without a change the original text is returned, not a reserialised one.
    if (!mergeInto(*mine, before ? &*before : nullptr, *other)) return ours;
    return SettingsDocument::compactText(*mine);
}
