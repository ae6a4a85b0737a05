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
#include <memory>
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
    // Hears the answers to one request, with the state it was opened with.
    template <class State>
    using Answered = void (*)(State& state, const PageAnswer& answer);

    // A new request: its id, to pass to the page. `answered(*state, answer)` hears every answer to
    // it; after the last one (PageAnswer::last) the request is closed, the state let go and the id
    // never given again. `state` must not be null. A plain function, not a closure: the web build
    // carries one small copy of the calling code per kind of state instead of a closure's
    // machinery per call site (what the page downloads first is counted to the byte).
    template <class State>
    static int open(std::shared_ptr<State> state, Answered<State> answered) {
        return file(std::move(state), reinterpret_cast<void (*)()>(answered), &hear<State>);
    }
    // A request whose callback needs no state of its own.
    static int open(void (*answered)(const PageAnswer& answer));
    // Closes a request early: whatever the page still answers to it is dropped.
    static void forget(int id);

    // Calls the kept callback with its own types again (a function pointer cast back to its own type).
    using Hear = void (*)(void (*answered)(), void* state, const PageAnswer& answer);

private:
    template <class State>
    static void hear(void (*answered)(), void* state, const PageAnswer& answer) {
        reinterpret_cast<Answered<State>>(answered)(*static_cast<State*>(state), answer);
    }
    static int file(std::shared_ptr<void> state, void (*answered)(), Hear hear);
};
