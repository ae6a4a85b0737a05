// Small text helpers shared by the menu (preset names) and the platform (configuration files).
// Plain functions of their arguments; any thread.
#pragma once
#include <string>
#include <string_view>

class Text {
public:
    // Without the spaces, tabs and line breaks at either end; empty when nothing else is there.
    static std::string trimmed(std::string_view text) {
        constexpr std::string_view blank = " \t\r\n";
        auto first = text.find_first_not_of(blank);
        if (first == std::string_view::npos) return "";
        return std::string(text.substr(first, text.find_last_not_of(blank) - first + 1));
    }

    // UTF-8: whether byte i begins a character (a continuation byte does not).
    static bool startsCharacter(std::string_view text, size_t i) {
        return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    }
    // The start of the character after (before) the one at byte i; the text's ends stay put.
    static size_t nextCharacter(std::string_view text, size_t i) {
        if (i >= text.size()) return text.size();
        do ++i; while (!startsCharacter(text, i));
        return i;
    }
    static size_t previousCharacter(std::string_view text, size_t i) {
        if (i == 0) return 0;
        do --i; while (i > 0 && !startsCharacter(text, i));
        return i;
    }
    static size_t characterCount(std::string_view text) {
        size_t n = 0;
        for (size_t i = 0; i < text.size(); ++i) n += startsCharacter(text, i);
        return n;
    }
};
