#include "settings/SettingsDocument.h"

#include <algorithm>

#include "platform/resources/Resources.h"
#include "platform/sys/Log.h"
#include "settings/JsonReader.h"

using Json = SettingsDocument::Json;

namespace {
// Deepest bracket nesting of a JSON text, brackets inside strings not counted; stops early once
// past `limit`.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}
}  // namespace

std::optional<Json> SettingsDocument::parseObject(std::string_view text) {
    if (nestingDepth(text, maxDepth) > maxDepth) return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return std::nullopt;  // a failed parse gives a "discarded" value
    return parsed;
}

bool SettingsDocument::isComplete(const Json& root) {
    const Json* sections = JsonReader::member(&root, "sections");
    const Json* chosen = JsonReader::at(&root, {"Presets", "Choose ...", "current", "value"});
    return sections && sections->is_object() && chosen && chosen->is_object();
}

std::optional<Json> SettingsDocument::parseComplete(std::string_view text) {
    auto parsed = parseObject(text);
    if (!parsed || !isComplete(*parsed)) return std::nullopt;
    return parsed;
}

bool SettingsDocument::restorePresets(Json& root, const Json& builtIn) {
    if (isComplete(root) || !JsonReader::member(&root, "sections") || !root["sections"].is_object()) return false;
    const Json& builtInStore = builtIn["Presets"]["Choose ..."];
    if (!root["Presets"].is_object()) root["Presets"] = Json::object();
    Json& store = root["Presets"]["Choose ..."];
    if (store.is_object() && JsonReader::member(&store, "all") && store["all"].is_array()) store["current"] = builtInStore["current"];
    else store = builtInStore;
    return true;
}

std::optional<Json> SettingsDocument::builtInObject(const std::string& name) {
    auto text = Resources::text(name);
    auto parsed = text ? parseObject(*text) : std::nullopt;
    if (!parsed) Log::write("Built-in settings resource " + name + " is missing or unreadable");
    return parsed;
}

Json SettingsDocument::builtInDefault() {
    auto text = Resources::text("settingsAndroid");
    if (text)
        if (auto parsed = parseComplete(*text)) return std::move(*parsed);
    Log::write("Built-in settings resource settingsAndroid is missing or unreadable");
    return skeleton();
}

Json SettingsDocument::skeleton() {
    Json root = Json::object();
    root["sections"] = Json::object();
    root["Presets"]["Choose ..."]["all"] = Json::array();
    root["Presets"]["Choose ..."]["current"] = {{"name", ""}, {"value", Json::object()}};
    return root;
}

std::string SettingsDocument::compactText(const Json& root) {
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}
