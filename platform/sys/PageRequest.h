// The app's requests to the page around it, and the page's answers (web build only: the desktop has
// no page). A backend that asks the page for something that ends later (the data folder saved, a
// file or a link handed to the user, a recording, a chosen file) opens a request here, passes its id
// to the page with the question, and hears the answer through the callback it gave. Every backend
// shares this one id-to-answer map and one way back: the page answers through vortelleBridge
// (platform/web/pre-bridge.js), which calls vortelle_page_answered. The contract between page and
// app is written down in platform/web/PAGE-CONTRACT.md.
// Thread rule: main thread only. The page answers on its one thread, between frames, never from
// inside the call that passed the id on.
#pragma once
#include <functional>
#include <string>

#include "platform/sys/Handover.h"

// One answer of the page, as it came.
struct PageAnswer {
    int id = 0;             // the request's
    std::string word;       // how it ended: a hand-over's word ("shared", "downloaded", "copied", "cancelled",
                            // "saved", "failed") or the request's own ("chosen", "empty")
    std::string name;       // the name the page gave what it handed over or took in ("" for none)
    std::string why;        // why it failed, when it did ("" otherwise)
    double number = 0;      // a figure of the request's own (a recording's length, in seconds)
    bool last = true;       // false: a note while the request stays open (a recorder that failed mid-way)

    Handover handover() const { return word == "saved" ? Handover::saved : handoverNamed(word); }
    bool failed() const { return word == "failed"; }
};

class PageRequest {
public:
    using Answered = std::function<void(const PageAnswer&)>;

    // A new request: its id, to pass to the page. `answered` hears every answer to it; after the
    // last one (PageAnswer::last) the request is closed and the id is never given again.
    static int open(Answered answered);
    // Closes a request early: whatever the page still answers to it is dropped.
    static void forget(int id);
};
