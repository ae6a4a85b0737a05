// Hands a link to the user for sharing, and says which address the app's own links are built on.
// On the desktop the link goes to the clipboard (SDL) and links point at the web build's configured
// address (VORTELLE_WEB_APP_URL, SharedLinkDesktop.cpp); in a browser it goes to the share sheet where
// the browser has one, else the clipboard, and links point at the page itself (SharedLinkWeb.cpp).
// Thread rule: main thread only; a Handing is finished on the main thread (the page answers there).
#pragma once
#include <memory>
#include <string>

#include "platform/sys/Handover.h"

class SharedLink {
public:
    // What became of one hand() call: shared, copied, cancelled or failed; outcome() leaves pending once.
    class Handing {
    public:
        Handover outcome() const { return result; }
        bool finished() const { return result != Handover::pending; }
        void finish(Handover outcome) { result = outcome; }

    private:
        Handover result = Handover::pending;
    };

    // The address a shared link opens: the web app's page, without query or fragment.
    static std::string baseUrl();
    // Starts handing `url` over; a second call while one is pending gives its own Handing.
    static std::shared_ptr<const Handing> hand(const std::string& url);
};
