/*
 * Stores a preset as its differences from the built-in sections and rebuilds the full values from
 * them. Both directions walk section, parameter and member, and stop early wherever either side is
 * no object, taking that piece whole. A piece absent from the live sections leaves no trace in the
 * stored form, so expanding brings its default back.
 */
#include "settings/PresetValue.h"

#include "settings/JsonReader.h"

using Json = PresetValue::Json;

Json PresetValue::compact(const Json& sections, const Json& defaults) {
    Json result = Json::object();
    for (const auto& [sectionName, section] : JsonReader::members(&sections).items()) {
        const Json* defaultSection = JsonReader::member(&defaults, sectionName);
        if (!section.is_object() || !defaultSection || !defaultSection->is_object()) {
            result[sectionName] = section;  // nothing to measure it against: kept whole
            continue;
        }
        for (const auto& [name, node] : section.items()) {
            const Json* defaultNode = JsonReader::member(defaultSection, name);
            if (!node.is_object() || !defaultNode || !defaultNode->is_object()) {
                if (!defaultNode || *defaultNode != node) result[sectionName][name] = node;
                continue;
            }
            // With a default of {"value": 1, "min": 0}, a node {"value": 2, "min": 0} is stored as
            // {"value": 2}. The nested indexing creates section and parameter on the first
            // difference, so unchanged ones never appear.
            for (const auto& [member, value] : node.items()) {
                const Json* builtIn = JsonReader::member(defaultNode, member);
                if (!builtIn || *builtIn != value) result[sectionName][name][member] = value;
            }
        }
    }
    return result;
}

Json PresetValue::expand(const Json& value, const Json& defaults) {
    Json result = defaults.is_object() ? defaults : Json::object();
    for (const auto& [sectionName, section] : JsonReader::members(&value).items()) {
        // A section the defaults lack is created here as null, fails the object test below and is
        // copied whole.
        Json& target = result[sectionName];
        if (!section.is_object() || !target.is_object()) {
            target = section;
            continue;
        }
        for (const auto& [name, node] : section.items()) {
            Json& targetNode = target[name];
            if (!node.is_object() || !targetNode.is_object()) {
                targetNode = node;
                continue;
            }
            for (const auto& [member, memberValue] : node.items()) targetNode[member] = memberValue;
        }
    }
    return result;
}
