#include "settings/JsonReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <limits>

using Json = JsonReader::Json;

const Json* JsonReader::member(const Json* node, std::string_view name) {
    if (!node || !node->is_object()) return nullptr;
    // ordered_json keeps members in a vector: find() is a linear scan, which is what we want here.
    auto found = node->find(name);
    return found == node->end() ? nullptr : &*found;
}

const Json* JsonReader::element(const Json* node, std::size_t index) {
    if (!node || !node->is_array() || index >= node->size()) return nullptr;
    return &(*node)[index];
}

const Json* JsonReader::at(const Json* node, std::initializer_list<JsonKey> path) {
    for (const auto& key : path) {
        // An absent step ends the walk with null, while an empty path returns the starting node. A
        // negative position arrives as npos, which `element` rejects as past the end.
        if (!node) return nullptr;
        node = key.isName() ? member(node, key.name()) : element(node, key.index());
    }
    return node;
}

std::size_t JsonReader::count(const Json* node) {
    if (!node || !(node->is_array() || node->is_object())) return 0;
    return node->size();
}

bool JsonReader::toBool(const Json* node) { return node && node->is_boolean() && node->get<bool>(); }

std::optional<double> JsonReader::parseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // strtod would also take "inf", "nan" and hex; only digits, a point and an exponent are decimal.
    std::size_t start = text.front() == '-' ? 1 : 0;
    if (start >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[start])) || text[start] == '.'))
        return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise.
    std::string digits(text);
    if (digits.find_first_of("xXpP") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    // The whole text must be consumed, so "12px" gives nothing, and "1e999", which overflows to
    // infinity, is refused as well.
    if (end != digits.c_str() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double JsonReader::toDouble(const Json* node) {
    if (!node) return 0;
    if (node->is_number()) return node->get<double>();
    if (node->is_string()) return parseDecimal(node->get_ref<const std::string&>()).value_or(0);
    return 0;
}

float JsonReader::toFloat(const Json* node) {
    // Clamp before narrowing: a double beyond float's range has no float value.
    constexpr double limit = std::numeric_limits<float>::max();
    double value = toDouble(node);
    if (value > limit) return std::numeric_limits<float>::max();
    if (value < -limit) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

int JsonReader::toInt(const Json* node) {
    if (node && node->is_number_integer()) {
        auto value = node->get<std::int64_t>();
        // An unsigned value above the int64 range would turn negative in `value` (2^64 - 1 becomes
        // -1), so it is caught here before the signed comparisons.
        if (node->is_number_unsigned() && node->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    // Floats and decimal texts come here: "-2.7" becomes -2 and 3e9 becomes the largest int. The
    // limits are tested as doubles because casting an out-of-range double to int is undefined.
    double value = std::trunc(toDouble(node));
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::optional<std::string> JsonReader::toText(const Json* node) {
    if (isMissing(node)) return std::nullopt;
    if (node->is_string()) return node->get<std::string>();
    if (node->is_number_integer()) return node->dump();
    if (node->is_number_float()) {
        double value = node->get<double>();
        // Whole floats are written without point or exponent, so 2.0 reads "2", the same as the
        // integer 2. The 1e300 bound keeps the digits and sign well within the 400-character
        // buffer.
        if (std::trunc(value) == value && std::fabs(value) < 1e300) {
            char digits[400];
            std::snprintf(digits, sizeof digits, "%.0f", value);
            return std::string(digits);
        }
        return node->dump();
    }
    if (node->is_boolean()) return node->get<bool>() ? "true" : "false";
    return std::nullopt;  // objects and arrays have no text of their own
}

bool JsonReader::equals(const Json* a, const Json* b) {
    // Settles null pointers before the dereference below; an absent node and a JSON null count as
    // equal.
    if (isMissing(a) || isMissing(b)) return isMissing(a) && isMissing(b);
    return *a == *b;  // nlohmann compares numbers of different kinds numerically
}

bool JsonReader::equals(const Json* node, double number) { return node && node->is_number() && node->get<double>() == number; }

bool JsonReader::equals(const Json* node, std::string_view text) {
    return node && node->is_string() && node->get_ref<const std::string&>() == text;
}

const Json& JsonReader::members(const Json* node) {
    // Static, so the returned reference stays valid after the call and callers can iterate over
    // it.
    static const Json empty = Json::object();
    return node && node->is_object() ? *node : empty;
}

const Json& JsonReader::elements(const Json* node) {
    static const Json empty = Json::array();
    return node && node->is_array() ? *node : empty;
}
