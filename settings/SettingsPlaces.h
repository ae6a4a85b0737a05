// The three places a parameter lives in: the live sections, the chosen preset's "value" and the
// "value" of every preset entry, always visited in that order. The merge and the migrations change
// a parameter in all three together, so loading an old preset never brings an old form back.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SettingsPlaces {
public:
    using Json = nlohmann::ordered_json;

    // The sections-shaped nodes that exist, in order. Valid until the next write above them.
    static std::vector<Json*> of(Json& root);
    // The same without the live sections: the chosen preset, then the entries.
    static std::vector<Json*> presets(Json& root);

    // Sets field `field` of parameter section / param everywhere; a place that lacks the parameter
    // gains a node holding only that field.
    static void setField(Json& root, const std::string& section, const std::string& param,
                         const std::string& field, const Json& value);
    // Sets the parameter node itself: the live sections get `node`, the presets copies of it.
    static void insert(Json& root, const std::string& section, const std::string& param, const Json& node);
    // Drops the parameter everywhere (nothing where it is absent).
    static void remove(Json& root, const std::string& section, const std::string& param);
    // Appends `entry` to the parameter's "all" everywhere.
    static void appendOption(Json& root, const std::string& section, const std::string& param, const Json& entry);
};
