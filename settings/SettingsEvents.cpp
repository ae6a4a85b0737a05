#include "settings/SettingsEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

struct SettingsEvents::Subscription::Slot {
    Order order;
    Handler handler;
    bool live = true;
};

namespace {
using Slot = SettingsEvents::Subscription::Slot;

// The subscribers in the order they hear. A slot cancelled during an announcement stays listed
// (not live) until the outermost announcement ends, so no handler is destroyed while it runs.
struct Channel {
    std::vector<std::shared_ptr<Slot>> slots;
    int announcing = 0;

    void purge() {
        if (announcing) return;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const std::shared_ptr<Slot>& slot) { return !slot->live; }),
                    slots.end());
    }
};

// Made once and never destroyed: a Subscription dropped at exit, after every static, still finds it.
Channel& channel() {
    static Channel* const open = new Channel;
    return *open;
}
}  // namespace

SettingsEvents::Subscription& SettingsEvents::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        slot = std::move(other.slot);
    }
    return *this;
}

void SettingsEvents::Subscription::cancel() {
    if (!slot) return;
    slot->live = false;
    channel().purge();
    slot.reset();
}

SettingsEvents::Subscription SettingsEvents::subscribe(Order order, Handler handler) {
    Channel& open = channel();
    auto slot = std::make_shared<Slot>(Slot{order, std::move(handler)});
    // After every slot of the same or an earlier order: ties hear in the order of subscribing.
    auto at = std::upper_bound(open.slots.begin(), open.slots.end(), order,
                               [](Order o, const std::shared_ptr<Slot>& s) { return o < s->order; });
    open.slots.insert(at, slot);
    return Subscription(std::move(slot));
}

void SettingsEvents::announce(const SettingsChange& change) {
    Channel& open = channel();
    const std::vector<std::shared_ptr<Slot>> hearing = open.slots;
    struct Turn {
        Channel& channel;
        explicit Turn(Channel& c) : channel(c) { ++channel.announcing; }
        ~Turn() {
            --channel.announcing;
            channel.purge();
        }
    } turn(open);
    for (const auto& slot : hearing)
        if (slot->live && slot->handler) slot->handler(change);
}
