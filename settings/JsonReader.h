// The reading side of the settings document: walks and conversions that never throw and never
// create members, whatever the document holds. A member of a node that is not an object, or an
// element of a node that is not an array, reads as absent (a null pointer). Used by
// NavierStokesSettings' accessors, the merge, the migrations and every component that reads values.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "settings/JsonKey.h"

class JsonReader {
public:
    using Json = nlohmann::ordered_json;

    // --- Walking ------------------------------------------------------------------------
    static const Json* member(const Json* node, std::string_view name);  // null when absent
    static const Json* element(const Json* node, std::size_t index);      // null outside the array
    static const Json* at(const Json* node, std::initializer_list<JsonKey> path);

    // --- Tests --------------------------------------------------------------------------
    static bool isMissing(const Json* node) { return !node || node->is_null(); }  // absent or null
    static std::size_t count(const Json* node);  // array elements or object members; 0 otherwise

    // --- Conversions (absent and null read as false, 0 or no text) ----------------------------
    static bool toBool(const Json* node);                       // only a boolean reads true
    static float toFloat(const Json* node);                     // number or decimal text, else 0
    static double toDouble(const Json* node);                   // the same at double precision
    static int toInt(const Json* node);                         // truncated toward zero, clamped to int
    static std::optional<std::string> toText(const Json* node); // text itself, a number's digits

    // Parses a whole decimal number in invariant form ("-1.5", "3", "2e3"); nothing otherwise.
    static std::optional<double> parseDecimal(std::string_view text);

    // --- Equality as the app uses it --------------------------------------------------------
    // Numbers compare numerically, texts exactly, a number never equals a text, absent equals null
    // and nothing else; objects and arrays compare deeply.
    static bool equals(const Json* a, const Json* b);
    static bool equals(const Json* node, double number);
    static bool equals(const Json* node, std::string_view text);

    // --- Enumeration: the node itself, or an empty one of that kind for anything else ----------
    // for (auto& [name, value] : JsonReader::members(node).items()) ...
    static const Json& members(const Json* node);   // an object
    static const Json& elements(const Json* node);  // an array
};
