// Opens a web or mail link: on the desktop with its opener (xdg-open), spawned directly without a
// shell so the link text can never become a command (LinkOpenerSdl.cpp); in a browser in a new tab,
// with no access back to the app's page (LinkOpenerWeb.cpp).
#pragma once
#include <string>

class LinkOpener {
public:
    // Returns false when the opener could not be started or the link is not http(s) or mailto.
    // A browser may still block the new tab when no tap led to it.
    static bool open(const std::string& url);
    static bool isAllowed(const std::string& url);
};
