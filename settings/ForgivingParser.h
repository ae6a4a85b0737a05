// Reads a stored settings document keeping all that can be kept: a number too large for a double
// (1e400: valid JSON, but no value) becomes null, which the repair then replaces by the built-in
// value as any bad value; a member nested deeper than the limit is dropped alone; a text that stops
// parsing part-way keeps everything read before that point. Used by loading only: built-in
// documents and shared links are read strictly (SettingsDocument::parseObject). Nothing throws.
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

class ForgivingParser {
public:
    using Json = nlohmann::ordered_json;

    struct Result {
        Json root;             // an object (empty when nothing could be read)
        bool damaged = false;  // something was replaced, dropped or cut off
    };

    static Result parse(std::string_view text, int maxDepth);

private:
    // The text with every number that overflows a double written as null.
    static std::string withoutOverflow(std::string_view text, bool& changed);
};
