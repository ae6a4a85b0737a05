// Two writers of one stored settings document (two browser tabs, two app instances on one data
// folder) each keep their own live look, and every preset either of them saved. The preference store
// calls mergeTexts on its writer when both changed the document; the settings component calls
// mergeInto when the other writer's document has come in. Plain functions of their arguments; any
// thread.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class PresetMerge {
public:
    using Json = nlohmann::ordered_json;

    // `ours` with the presets of `theirs` merged in by name: a preset only they have is appended; one
    // both have is theirs when ours is as it was in `base` (they changed it), else ours. Any text
    // that does not parse leaves `ours` as it is.
    static std::string mergeTexts(const std::string& base, const std::string& theirs, const std::string& ours);
    // The same on parsed documents, changing `ours` in place; true when it changed.
    static bool mergeInto(Json& ours, const Json* base, const Json& theirs);
};
