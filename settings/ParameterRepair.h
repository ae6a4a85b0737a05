// Brings the live parameter values of a settings document back to what their readers can use, so a
// hand edit, an old version or a disk fault can never crash, hang or blacken the app. Called by
// NavierStokesSettings after loading and after a preset is loaded; the simulation and the menu then
// read the same repaired values. Only broken values change; every good value stays as it is.
//
// The rules, per parameter type:
//   float      "current" clamped to "from".."to"; not a number: the built-in default
//   bool       not a boolean: the built-in default
//   color      not "#RRGGBB": the built-in default
//   list       "current" made one of the options: same name, else same value, else the numerically
//              nearest value, else the built-in default, else the first option
//   imageList  "index" a decimal text within the images; a number out of range: the nearest image
// A parameter (or section) that is not an object, or that the live sections lack, and a broken
// range or option list, are taken from the built-in default document.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ParameterRepair {
public:
    using Json = nlohmann::ordered_json;

    // Repairs `sections` (the live "sections" object) in place against `defaults` (the "sections"
    // of the built-in default document). Returns the names ("Fluid / Complexity") of what changed.
    static std::vector<std::string> repair(Json& sections, const Json& defaults);

private:
    static void restoreMissing(Json& sections, const Json& defaults, std::vector<std::string>& changed);
    // Each returns true when it changed the node; `fallback` is the built-in node, or null.
    static bool repairParameter(Json& node, const Json* fallback);
    static bool repairType(Json& node, const Json* fallback);
    static bool repairFloat(Json& node, const Json* fallback);
    static bool repairBool(Json& node, const Json* fallback);
    static bool repairColor(Json& node, const Json* fallback);
    static bool repairList(Json& node, const Json* fallback);
    static bool repairImageList(Json& node, const Json* fallback);
    // Restores "all" from the built-in node when `usable` says it is broken; false when there is
    // still no usable list afterwards.
    static bool ensureOptions(Json& node, const Json* fallback, bool (*usable)(const Json*), bool& changed);
};
