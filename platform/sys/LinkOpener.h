// Opens a web or mail link: on the desktop with its opener (xdg-open), spawned directly without a
// shell so the link text can never become a command, while a reaper thread waits for it so no
// zombie stays behind and records whether it reported success (LinkOpenerDesktop.cpp); in a browser in
// a new tab, with no access back to the app's page, and a mail link in the mail composer
// (LinkOpenerWeb.cpp).
// Thread rule: call open() and read the Opening from the main thread; only the reaper writes it.
#pragma once
#include <atomic>
#include <memory>
#include <string>

class LinkOpener {
public:
    // What became of one open() call; finished() turns true once, when the opener has ended.
    class Opening {
    public:
        bool finished() const { return done.load(); }
        bool opened() const { return success.load(); }  // meaningful once finished()
        void finish(bool succeeded) {
            success.store(succeeded);
            done.store(true);
        }

    private:
        std::atomic<bool> done{false}, success{false};
    };

    // Starts the opener (a browser may still block the new tab when no tap led to it). A link that is not http(s) or mailto, or an opener that cannot start,
    // gives an Opening that is already finished and not opened.
    static std::shared_ptr<const Opening> open(const std::string& url);
    static bool isAllowed(const std::string& url);
};
