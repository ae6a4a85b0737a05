// A look (the values a preset holds) as a link that fits a chat message: only the values that differ
// from the built-in ones, by section and parameter name, as compact JSON {"v": 1, "s": {...}} in
// base64url inside the URL's fragment ("#look=..."), so no server ever sees it. The menu's "Share look"
// makes one; a page opened with one, or `vortelle --preset-link`, reads it back. A link is outside
// input: reading it goes through the same repair as a stored document, and a damaged one gives
// nothing. Plain functions of their arguments; any thread.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

class LookLink {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int version = 1;
    static constexpr std::size_t maxLength = 8192;  // characters of a whole link; real ones use a few hundred
    static constexpr std::string_view fragmentKey = "look=";
    // The message and log line for any link that cannot be read.
    static constexpr const char* refusal = "This link holds no look Vortelle can read";

    enum class Fault { tooLong, noLook, badBase64, badJson, wrongVersion };

    // The fragment's payload for `sections` (a live "sections" object), measured against `defaults`
    // (the built-in "sections"). Slider values travel as their rows show them (SliderText).
    static std::string encode(const Json& sections, const Json& defaults);
    // `base` (a page address without fragment) with the look's fragment.
    static std::string link(const std::string& base, const Json& sections, const Json& defaults);

    // A complete "sections" object: `defaults` with the link's values laid over them and repaired as
    // a stored document is (out of range or wrong type: the nearest valid value; unknown sections
    // and parameters ignored). The link may be a whole URL, a bare fragment or just its payload.
    static std::variant<Json, Fault> decode(std::string_view link, const Json& defaults);

private:
    static Json compactValue(const Json& node, const Json& defaultNode);
    static void applyValue(Json& node, const Json& value);
    static std::string_view payloadOf(std::string_view link);
};
