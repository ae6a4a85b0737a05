#include <emscripten.h>

#include <map>
#include <utility>

#include "platform/sys/PageRequest.h"

namespace {
struct Filed {
    std::shared_ptr<void> state;
    void (*answered)();
    PageRequest::Hear hear;
};

std::map<int, Filed>& requests() {
    static std::map<int, Filed> open;
    return open;
}
int lastId = 0;
}  // namespace

int PageRequest::file(std::shared_ptr<void> state, void (*answered)(), Hear hear) {
    const int id = ++lastId;
    requests()[id] = {std::move(state), answered, hear};
    return id;
}

int PageRequest::open(void (*answered)(const PageAnswer&)) {
    return file(nullptr, reinterpret_cast<void (*)()>(answered), [](void (*plain)(), void*, const PageAnswer& answer) {
        reinterpret_cast<void (*)(const PageAnswer&)>(plain)(answer);
    });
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
    Filed filed = found->second;
    if (answer.last) requests().erase(found);
    filed.hear(filed.answered, filed.state.get(), answer);
}
