#include <emscripten.h>

#include <map>
#include <utility>

#include "platform/sys/PageRequest.h"

namespace {
std::map<int, PageRequest::Answered>& requests() {
    static std::map<int, PageRequest::Answered> open;
    return open;
}
int lastId = 0;
}  // namespace

int PageRequest::open(Answered answered) {
    const int id = ++lastId;
    requests()[id] = std::move(answered);
    return id;
}

void PageRequest::forget(int id) { requests().erase(id); }

// The page's one way back (vortelleBridge in pre-bridge.js). An answer to a request the app has
// forgotten meanwhile is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_page_answered(int id, int last, const char* word, const char* name,
                                                            const char* why, double number) {
    auto found = requests().find(id);
    if (found == requests().end()) return;
    PageAnswer answer{id, word ? word : "failed", name ? name : "", why ? why : "", number, last != 0};
    // The callback may open requests of its own, or forget this one: it runs on its own copy.
    PageRequest::Answered answered = answer.last ? std::move(found->second) : found->second;
    if (answer.last) requests().erase(found);
    if (answered) answered(answer);
}
