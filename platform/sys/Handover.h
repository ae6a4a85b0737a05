// How something the app gave the user ended, whatever the way of giving: a picture or video saved as
// a file (the desktop's gallery folders, a recording's own folder), handed over by the page (the
// share sheet, a download, the clipboard), cancelled by the user (the share sheet closed), or
// failed. The gallery's saves, the recorder and the shared link all answer with it. Plain values.
#pragma once
#include <string_view>

enum class Handover {
    pending,     // no answer yet
    saved,       // written as a file at the path the answer names
    shared,      // through the system's share sheet
    downloaded,  // as a download of the browser
    copied,      // to the clipboard
    cancelled,   // the user closed the share sheet
    failed,      // nothing reached the user
};

// True once the user has it.
constexpr bool delivered(Handover outcome) {
    return outcome == Handover::saved || outcome == Handover::shared || outcome == Handover::downloaded ||
           outcome == Handover::copied;
}

// The word for an outcome in the log and between the page and the app.
constexpr const char* handoverWord(Handover outcome) {
    switch (outcome) {
        case Handover::pending: return "pending";
        case Handover::saved: return "saved";
        case Handover::shared: return "shared";
        case Handover::downloaded: return "downloaded";
        case Handover::copied: return "copied";
        case Handover::cancelled: return "cancelled";
        case Handover::failed: break;
    }
    return "failed";
}

// The page's word for how it handed something over ("shared", "downloaded", "copied", "cancelled");
// any other word is a failure.
constexpr Handover handoverNamed(std::string_view word) {
    if (word == "shared") return Handover::shared;
    if (word == "downloaded") return Handover::downloaded;
    if (word == "copied") return Handover::copied;
    if (word == "cancelled") return Handover::cancelled;
    return Handover::failed;
}
