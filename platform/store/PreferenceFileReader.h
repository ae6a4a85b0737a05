// Reads the text of prefs.json as forgivingly as it can: every top-level key whose value is a
// string or an integer is kept, whatever else the file holds. Invalid UTF-8 bytes become U+FFFD,
// a value of another kind is skipped, and at a syntax error the reading starts again at the next
// key, so one bad spot costs only the member it is in. Used by PreferenceStore when it opens the store; nothing here throws.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

class PreferenceFileReader {
public:
    using Value = std::variant<std::string, std::int64_t>;

    struct Result {
        std::map<std::string, Value> values;  // every readable key
        bool damaged = false;                 // something was replaced, skipped or cut off
    };

    static Result read(std::string_view text);

private:
    static constexpr int maxRestarts = 64;  // after that many syntax errors the rest is lost
    // The text with each invalid UTF-8 sequence replaced by U+FFFD.
    static std::string validUtf8(std::string_view text);
};
