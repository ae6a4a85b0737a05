#include "settings/SettingsDocument.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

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
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and bring its brackets into the count.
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
// A built-in document parsed once per file: loading asks for the 74 KB reference at every start and
// for every stored document it checks. Keyed by the file found, its size and time, so a resource
// folder searched first (a shadowing document) is never answered from another file's parse.
const Json* parsedBuiltIn(const std::string& name) {
    using Key = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;
    // A map never moves its entries and none is erased here, so returned pointers stay valid when
    // later files are added.
    static std::map<Key, Json> parsed;
    auto path = Resources::find(name, {".json", ".txt"});
    if (!path) return nullptr;
    std::error_code error;
    // The error_code overloads return a fixed value on failure instead of throwing.
    Key key{path->string(), std::filesystem::file_size(*path, error), std::filesystem::last_write_time(*path, error)};
    if (auto found = parsed.find(key); found != parsed.end()) return &found->second;
    auto text = Resources::text(name);
    auto document = text ? SettingsDocument::parseObject(*text) : std::nullopt;
    // A failure is not stored, so the next call reads the resource again.
    if (!document) return nullptr;
    return &parsed.emplace(std::move(key), std::move(*document)).first->second;
}
}  // namespace

std::optional<Json> SettingsDocument::parseObject(std::string_view text) {
    // Counted before parsing, so a deeper text never becomes a JSON tree: 64 levels pass, 65 do
    // not.
    if (nestingDepth(text, maxDepth) > maxDepth) return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return std::nullopt;  // a failed parse gives a "discarded" value
    return parsed;
}

bool SettingsDocument::isComplete(const Json& root) {
    const Json* sections = JsonReader::member(&root, "sections");
    const Json* chosen = JsonReader::at(&root, {"Presets", "Choose ...", "current", "value"});
    const Json* all = JsonReader::at(&root, {"Presets", "Choose ...", "all"});
    return sections && sections->is_object() && chosen && chosen->is_object() && all && all->is_array();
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
    if (!store.is_object()) store = Json::object();
    // Each broken half is repaired alone: good presets or a good choice stay.
    if (!JsonReader::member(&store, "all") || !store["all"].is_array()) store["all"] = builtInStore["all"];
    const Json* chosen = JsonReader::at(&store, {"current", "value"});
    if (!chosen || !chosen->is_object()) store["current"] = builtInStore["current"];
    return true;
}

const Json* SettingsDocument::builtInObject(const std::string& name) {
    const Json* parsed = parsedBuiltIn(name);
    if (!parsed) Log::write("Built-in settings resource " + name + " is missing or unreadable");
    return parsed;
}

Json SettingsDocument::builtInDefault() {
    // A document that parses but is incomplete is treated like an unreadable one.
    if (const Json* parsed = parsedBuiltIn("settingsAndroid"); parsed && isComplete(*parsed)) return *parsed;
    Log::write("Built-in settings resource settingsAndroid is missing or unreadable");
    return skeleton();
}

const Json& SettingsDocument::builtInSections() {
    // Static, so that the returned reference outlives the call.
    static const Json none = Json::object();
    const Json* sections = JsonReader::member(builtInObject("settingsAndroid"), "sections");
    return sections && sections->is_object() ? *sections : none;
}

Json SettingsDocument::skeleton() {
    Json root = Json::object();
    root["sections"] = Json::object();
    // Indexing a null value with a key turns it into an object, so the levels in between need no
    // setup.
    root["Presets"]["Choose ..."]["all"] = Json::array();
    root["Presets"]["Choose ..."]["current"] = {{"name", ""}, {"value", Json::object()}};
    return root;
}

std::string SettingsDocument::compactText(const Json& root) {
    // The indent of -1 puts everything on one line. The default error handler would throw on
    // invalid UTF-8; this one writes U+FFFD instead.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}
