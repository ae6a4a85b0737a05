// Parsing and checking of whole settings documents and of the built-in JSON resources. Loading uses
// it to tell a usable stored document from an unreadable one; the merge and the migrations use it
// for the built-in reference document and the one-parameter resources. Nothing here throws.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class SettingsDocument {
public:
    using Json = nlohmann::ordered_json;

    // Deepest nesting accepted. Real documents nest about a dozen levels; a limit keeps the
    // recursive copy, compare and dump of the JSON library far from the end of the stack.
    static constexpr int maxDepth = 64;

    // The text parsed into a JSON object; nothing for any other text (or nesting beyond maxDepth).
    static std::optional<Json> parseObject(std::string_view text);
    // True when the root has everything loading promises the rest of the app: a "sections" object,
    // an array at "Presets" / "Choose ..." / "all" and an object at its "current" / "value".
    static bool isComplete(const Json& root);
    // parseObject, and isComplete.
    static std::optional<Json> parseComplete(std::string_view text);
    // A parsed root whose "sections" is an object but whose preset store is broken gets what is
    // broken from `builtIn`: its presets when "all" is no array, its choice when "current" / "value"
    // is no object; the other half stays. True when it did.
    static bool restorePresets(Json& root, const Json& builtIn);

    // A built-in resource parsed into an object, parsed once and kept for the process (read it,
    // copy what is kept); null, with one log line naming it, when it is missing or unreadable.
    static const Json* builtInObject(const std::string& name);
    // The built-in default document, or (should it ever be unreadable) an empty complete document.
    static Json builtInDefault();
    // Its "sections", read in place (an empty object should it be unreadable): what the repair and
    // shared looks measure values against.
    static const Json& builtInSections();
    // The smallest complete document: no sections, no presets.
    static Json skeleton();

    // The compact text the preference store keeps; invalid UTF-8 in texts is replaced, never thrown.
    static std::string compactText(const Json& root);
};
