// Announcements of what changed in the settings document, so the components that act on a change
// (the simulation's shader parameters and targets, the autopilot, the menu's rows) follow it without
// the settings component knowing them. NavierStokesSettings announces; a component subscribes, in
// its constructor, and keeps the returned Subscription as a member: when the Subscription goes (with
// its component) the calls end, even in the middle of an announcement, so a destroyed component is
// never called. The app has one settings component; a subscriber that holds a `Settings` reference
// hears only its own (SettingsChange::source).
//
// Main thread only: announcing, subscribing and dropping a Subscription.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class NavierStokesSettings;

// --- What changed ------------------------------------------------------------------------------
struct SettingsChange {
    enum class Kind {
        value,             // one live value changed (`section` / `name`) and the document was saved
        document,          // something else changed (presets, a migration, a repair) and was saved
        sectionsAdded,     // loading merged whole new sections in, and saved
        sectionsReplaced,  // a preset replaced the live sections and was saved; `autopilot` read anew
        reloaded,          // presets another writer stored came in; nothing was saved
        autopilot,         // the "Autopilot" section was read anew (NavierStokesSettings::autopilot)
    };
    Kind kind;
    const NavierStokesSettings& source;  // who announces
    std::string_view section = {};       // the value's section, for `value`; empty otherwise
    std::string_view name = {};          // the value's parameter name, for `value`; empty otherwise

    // Whether the document was saved (and so applied) just before this announcement.
    bool saved() const { return kind != Kind::reloaded && kind != Kind::autopilot; }
};

// --- Who hears it --------------------------------------------------------------------------------
class SettingsEvents {
public:
    // Who hears first: the simulation's shader parameters and targets, then the other components,
    // the menu's rebuild last (it reads what the others made). Ties: in the order of subscribing.
    enum class Order { simulation, components, menu };
    using Handler = std::function<void(const SettingsChange&)>;

    // Ends the calls when it goes or is cancelled; moves, never copies. A component that holds one
    // is made anew rather than copied.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { cancel(); }

        void cancel();
        explicit operator bool() const { return slot != nullptr; }

        struct Slot;  // opaque: what the channel keeps of one subscriber

    private:
        friend class SettingsEvents;
        explicit Subscription(std::shared_ptr<Slot> slot) : slot(std::move(slot)) {}
        std::shared_ptr<Slot> slot;
    };

    [[nodiscard]] static Subscription subscribe(Order order, Handler handler);
    // Calls every subscriber alive when the announcement starts and still alive when its turn
    // comes; one that subscribes meanwhile hears the next one. An exception from a handler goes on
    // to the announcer, as the effects' own exceptions did when the settings called them.
    static void announce(const SettingsChange& change);
};
