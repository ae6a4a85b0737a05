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
};
