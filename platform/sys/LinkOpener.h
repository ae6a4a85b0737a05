// Opens a web or mail link with the desktop's opener (xdg-open), spawned directly without a shell so
// the link text can never become a command.
#pragma once
#include <string>

class LinkOpener {
public:
    // Returns false when the opener could not be started or the link is not http(s) or mailto.
    static bool open(const std::string& url);
    static bool isAllowed(const std::string& url);
};
