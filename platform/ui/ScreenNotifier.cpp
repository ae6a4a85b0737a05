/*
 * Keeps all callbacks in one process-wide registry and calls them when poll() sees a different
 * screen size, resolution subscribers before orientation ones. A Subscription holds only an id,
 * and destroying or overwriting it removes the callback stored under that id.
 */
#include "platform/ui/ScreenNotifier.h"

#include <optional>
#include <vector>

#include "platform/gpu/Screen.h"

namespace {
struct Registry {
    // Starts at 1 because a Subscription with id 0 holds nothing.
    int nextId = 1;
    std::map<int, ScreenNotifier::ResolutionChanged> resolution;
    std::map<int, ScreenNotifier::OrientationChanged> orientation;
    std::optional<Vector2> lastSize;
};
Registry& registry() {
    static Registry r;
    return r;
}
ScreenNotifier::Orientation orientationOf(Vector2 size) {
    return size.x > size.y ? ScreenNotifier::Orientation::Landscape : ScreenNotifier::Orientation::Portrait;
}
// Calls every callback that is still subscribed; a callback may (un)subscribe others.
template <class Map, class Arg>
void fire(Map& callbacks, Arg arg) {
    // The ids are collected first, since a callback that changes the map could invalidate a
    // running iteration. A callback added meanwhile waits for the next change.
    std::vector<int> ids;
    for (auto& [id, fn] : callbacks) ids.push_back(id);
    for (int id : ids) {
        auto it = callbacks.find(id);
        if (it != callbacks.end()) {
            auto fn = it->second;  // a copy: the callback may unsubscribe itself
            fn(arg);
        }
    }
}
}  // namespace

ScreenNotifier::Subscription& ScreenNotifier::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The old subscription must end before its id is overwritten, or its callback could no
        // longer be removed.
        if (id) ScreenNotifier::unsubscribe(id);
        id = other.id;
        other.id = 0;
    }
    return *this;
}

ScreenNotifier::Subscription::~Subscription() {
    if (id) ScreenNotifier::unsubscribe(id);
}

ScreenNotifier::Subscription ScreenNotifier::onResolutionChanged(ResolutionChanged callback) {
    int id = registry().nextId++;
    registry().resolution[id] = std::move(callback);
    return Subscription(id);
}

ScreenNotifier::Subscription ScreenNotifier::onOrientationChanged(OrientationChanged callback) {
    int id = registry().nextId++;
    registry().orientation[id] = std::move(callback);
    return Subscription(id);
}

// Both kinds share one id counter, so at most one of these erases finds an entry.
void ScreenNotifier::unsubscribe(int id) {
    registry().resolution.erase(id);
    registry().orientation.erase(id);
}

ScreenNotifier::Orientation ScreenNotifier::orientation() {
    return orientationOf({float(Screen::width()), float(Screen::height())});
}

void ScreenNotifier::poll() {
    Registry& r = registry();
    Vector2 size{float(Screen::width()), float(Screen::height())};
    if (!r.lastSize) {
        r.lastSize = size;
        return;
    }
    if (*r.lastSize == size) return;
    // Must be worked out before lastSize is overwritten. 800 x 600 to 1024 x 600 changes only the
    // resolution; to 600 x 800 it is also a turn.
    bool turned = orientationOf(*r.lastSize) != orientationOf(size);
    // Stored before the callbacks run, so a callback that calls poll() does not report the same
    // change again.
    r.lastSize = size;
    fire(r.resolution, size);
    if (turned) fire(r.orientation, orientationOf(size));
}
