/*
 * Walks a settings document section by section and parameter by parameter, and overwrites what
 * does not hold up with something derived from the built-in parameter of the same name. Absent
 * parameters are copied in first; then a node's type is settled, and the node goes to the repair
 * for that type, if there is one. Nodes are edited in place. An ordered JSON object keeps its
 * members in a vector, so a pointer to a member must be fetched again after another member is
 * added beside it.
 */
#include "settings/ParameterRepair.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/sys/Color.h"
#include "settings/JsonReader.h"

using Json = ParameterRepair::Json;

namespace {
// "button" has no repair of its own; it is listed so that repairType leaves the type of such a
// node alone.
const char* const knownTypes[] = {"float", "bool", "list", "imageList", "color", "button"};

bool isKnownType(const Json* type) {
    return std::any_of(std::begin(knownTypes), std::end(knownTypes),
                       [&](const char* known) { return JsonReader::equals(type, known); });
}

const Json* field(const Json* node, const char* name) { return JsonReader::member(node, name); }

// A finite number, or a text holding one; nothing for anything else.
std::optional<double> numberOf(const Json* node) {
    if (!node) return std::nullopt;
    if (node->is_number()) {
        double value = node->get<double>();
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    }
    if (node->is_string()) return JsonReader::parseDecimal(node->get_ref<const std::string&>());
    return std::nullopt;
}

// Both ends must be real JSON numbers: "from": "0" is refused here although numberOf accepts
// number texts. Equal ends pass, reversed ones do not, because std::clamp requires low <= high.
std::optional<std::pair<double, double>> rangeOf(const Json* node) {
    auto from = field(node, "from"), to = field(node, "to");
    if (!from || !to || !from->is_number() || !to->is_number()) return std::nullopt;
    auto low = numberOf(from), high = numberOf(to);
    if (!low || !high || *low > *high) return std::nullopt;
    return std::pair(*low, *high);
}

// Makes node["current"] an object, so fields can be set inside it.
Json& currentObject(Json& node) {
    Json& current = node["current"];
    // Setting a key on a text, number or array would throw, so such a value is dropped; an
    // existing object keeps its other fields.
    if (!current.is_object()) current = Json::object();
    return current;
}

// One bad entry rejects the whole list, because optionNamed and nearestOption index "name" and
// "value" without checking, and a const lookup of an absent key is undefined.
bool usableListOptions(const Json* all) {
    if (!all || !all->is_array() || all->empty()) return false;
    return std::all_of(all->begin(), all->end(), [](const Json& entry) {
        return entry.is_object() && JsonReader::member(&entry, "name") && entry["name"].is_string() &&
               !JsonReader::isMissing(JsonReader::member(&entry, "value"));
    });
}

// The entries are not inspected, since repairImageList uses nothing but their count.
bool usableImageOptions(const Json* all) { return all && all->is_array() && !all->empty(); }

// Needs a list that usableListOptions accepted. Where two options share a name, the first one
// wins.
const Json* optionNamed(const Json& all, const Json* name) {
    if (!name || !name->is_string()) return nullptr;
    for (const Json& entry : all)
        if (JsonReader::equals(&entry["name"], name)) return &entry;
    return nullptr;
}

// The option a broken list choice stands for: the same name, the same value, the nearest number,
// the built-in choice, the first option.
const Json& nearestOption(const Json& all, const Json* current, const Json* fallbackCurrent) {
    if (const Json* byName = optionNamed(all, field(current, "name"))) return *byName;
    const Json* value = field(current, "value");
    // The missing test belongs to `value`, so a choice without a value matches nothing here and
    // goes on to the later steps.
    for (const Json& entry : all)
        if (!JsonReader::isMissing(value) && JsonReader::equals(&entry["value"], value)) return entry;
    if (auto number = numberOf(value)) {
        const Json* nearest = nullptr;
        double distance = 0;
        for (const Json& entry : all) {
            auto option = numberOf(&entry["value"]);
            // Options without a numeric value are skipped. With options 1, 2 and 4, a stored 2.4
            // gives 2 (distances 1.4, 0.4, 1.6); a stored 3 is equally far from 2 and 4, and the
            // strict comparison keeps the one listed first.
            if (option && (!nearest || std::fabs(*option - *number) < distance)) {
                nearest = &entry;
                distance = std::fabs(*option - *number);
            }
        }
        if (nearest) return *nearest;
    }
    if (const Json* builtIn = optionNamed(all, field(fallbackCurrent, "name"))) return *builtIn;
    // An accepted list is never empty, so there is a first option.
    return all.front();
}
}  // namespace

std::vector<std::string> ParameterRepair::repair(Json& sections, const Json& defaults) {
    std::vector<std::string> changed;
    if (!sections.is_object()) {
        sections = defaults;
        changed.push_back("all sections");
        return changed;
    }
    // Must come before the walk: it inserts members into the sections, which would invalidate the
    // iteration below. The walk itself only changes nodes that are already there.
    restoreMissing(sections, defaults, changed);
    for (auto& [sectionName, section] : sections.items()) {
        if (!section.is_object()) continue;
        const Json* defaultSection = JsonReader::member(&defaults, sectionName);
        for (auto& [name, node] : section.items())
            if (repairParameter(node, JsonReader::member(defaultSection, name))) changed.push_back(sectionName + " / " + name);
    }
    return changed;
}

void ParameterRepair::restoreMissing(Json& sections, const Json& defaults, std::vector<std::string>& changed) {
    for (const auto& [sectionName, defaultSection] : JsonReader::members(&defaults).items()) {
        auto found = sections.find(sectionName);
        if (found == sections.end() || !defaultSection.is_object()) continue;  // whole sections are the merge's
        if (!found->is_object()) {
            *found = defaultSection;
            changed.push_back(sectionName);
            continue;
        }
        for (const auto& [name, node] : defaultSection.items()) {
            // A key holding null counts as present; repairParameter replaces it later because it
            // is not an object.
            if (found->contains(name)) continue;
            (*found)[name] = node;
            changed.push_back(sectionName + " / " + name);
        }
    }
}

bool ParameterRepair::repairParameter(Json& node, const Json* fallback) {
    if (!node.is_object()) {
        // Without a usable built-in node there is nothing to copy, and the broken one stays as it
        // is.
        if (!fallback || !fallback->is_object()) return false;
        node = *fallback;
        return true;
    }
    bool changed = repairType(node, fallback);
    // Fetched after repairType, which may have added "type" to the node and moved its members.
    const Json* type = field(&node, "type");
    if (JsonReader::equals(type, "float")) changed |= repairFloat(node, fallback);
    else if (JsonReader::equals(type, "bool")) changed |= repairBool(node, fallback);
    else if (JsonReader::equals(type, "color")) changed |= repairColor(node, fallback);
    else if (JsonReader::equals(type, "list")) changed |= repairList(node, fallback);
    else if (JsonReader::equals(type, "imageList")) changed |= repairImageList(node, fallback);
    return changed;
}

bool ParameterRepair::repairType(Json& node, const Json* fallback) {
    const Json* type = field(&node, "type");
    const Json* builtInType = field(fallback, "type");
    // A node without a known type has no row; the built-in one says what it is meant to be.
    if (isKnownType(type) || !isKnownType(builtInType)) return false;
    node["type"] = *builtInType;
    return true;
}

bool ParameterRepair::repairFloat(Json& node, const Json* fallback) {
    bool changed = false;
    auto range = rangeOf(&node);
    // Both ends are replaced together, so one end of the node is never combined with one end of
    // the built-in range.
    if (!range && (range = rangeOf(fallback))) {
        node["from"] = range->first;
        node["to"] = range->second;
        changed = true;
    }
    // Looked up only after the range is written, because adding "from" or "to" can move "current".
    const Json* current = field(&node, "current");
    auto value = numberOf(current);
    bool wrongType = !value;
    if (wrongType) value = numberOf(field(fallback, "current"));
    // With no number in the node or the built-in one, the low end of the range is used, or 0
    // without a range.
    if (!value) value = range ? range->first : 0.0;
    // The built-in default is clamped too, since the node may keep a range of its own: a default
    // of 9 in a range 0 to 5 becomes 5. A number text inside the range counts as good and stays a
    // text.
    double clamped = range ? std::clamp(*value, range->first, range->second) : *value;
    if (wrongType || clamped != *value) {
        node["current"] = clamped;
        changed = true;
    }
    return changed;
}

bool ParameterRepair::repairBool(Json& node, const Json* fallback) {
    const Json* current = field(&node, "current");
    if (current && current->is_boolean()) return false;
    const Json* builtIn = field(fallback, "current");
    // The type is tested before get<bool>(), which throws for anything but a boolean. With no
    // boolean default the result is false.
    node["current"] = builtIn && builtIn->is_boolean() && builtIn->get<bool>();
    return true;
}

bool ParameterRepair::repairColor(Json& node, const Json* fallback) {
    // The order matters: get<std::string>() throws unless the value is a text.
    auto valid = [](const Json* colour) { return colour && colour->is_string() && Color::parseHtml(colour->get<std::string>()); };
    if (valid(field(&node, "current"))) return false;
    const Json* builtIn = field(fallback, "current");
    // The built-in colour passes the same test before it is used; black is the last resort.
    node["current"] = valid(builtIn) ? *builtIn : Json("#000000");
    return true;
}

bool ParameterRepair::ensureOptions(Json& node, const Json* fallback, bool (*usable)(const Json*), bool& changed) {
    if (usable(field(&node, "all"))) return true;
    const Json* builtIn = field(fallback, "all");
    if (!usable(builtIn)) return false;
    node["all"] = *builtIn;
    changed = true;
    return true;
}

bool ParameterRepair::repairList(Json& node, const Json* fallback) {
    bool changed = false;
    if (!ensureOptions(node, fallback, usableListOptions, changed)) return changed;
    const Json& all = node["all"];
    const Json* current = field(&node, "current");
    // A good choice has both the name and the value of one option. If only the name fits,
    // nearestOption finds the same option again and its value replaces the stored one.
    const Json* chosen = optionNamed(all, field(current, "name"));
    if (chosen && JsonReader::equals(&(*chosen)["value"], field(current, "value"))) return changed;
    // Copied first: adding "current" to the node may move its members, "all" among them.
    const Json& option = nearestOption(all, current, field(fallback, "current"));
    Json name = option["name"], value = option["value"];
    Json& target = currentObject(node);
    target["name"] = std::move(name);
    target["value"] = std::move(value);
    return true;
}

bool ParameterRepair::repairImageList(Json& node, const Json* fallback) {
    bool changed = false;
    if (!ensureOptions(node, fallback, usableImageOptions, changed)) return changed;
    // ensureOptions has made sure the list is not empty; otherwise the unsigned size() - 1 would
    // wrap around.
    const double last = static_cast<double>(node["all"].size() - 1);
    const Json* index = field(field(&node, "current"), "index");
    auto position = numberOf(index);
    if (!position) {
        auto builtIn = numberOf(field(field(fallback, "current"), "index"));
        // The built-in index may belong to a longer list than this node has, so it is used only if
        // it fits, and the first image otherwise.
        position = builtIn && *builtIn >= 0 && *builtIn <= last ? *builtIn : 0.0;
    }
    // Clamped before the cast, because converting a double beyond the range of long long is
    // undefined. With five images, 7 gives "4", -1 gives "0" and 2.7 gives "2".
    std::string text = std::to_string(static_cast<long long>(std::clamp(std::trunc(*position), 0.0, last)));
    if (index && JsonReader::equals(index, text)) return changed;
    currentObject(node)["index"] = text;
    return true;
}
