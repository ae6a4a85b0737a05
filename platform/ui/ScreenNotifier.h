// Tells subscribers when the screen's size or orientation changed (a window resize, a rotation).
// The menu subscribes its fitting to it; UiSystem::draw calls poll() once per frame, and tests may
// call it after Screen::setOverride. A Subscription unsubscribes when it dies, so a component that
// holds one as a field is safe to destroy. Main thread only: callbacks run inside poll().
#pragma once
#include <functional>
#include <map>

#include "platform/sys/Vector2.h"

class ScreenNotifier {
public:
    enum class Orientation { Portrait, Landscape };  // square counts as portrait
    using ResolutionChanged = std::function<void(Vector2 resolution)>;    // pixels
    using OrientationChanged = std::function<void(Orientation orientation)>;

    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(int id) : id(id) {}
        Subscription(Subscription&& other) noexcept : id(other.id) { other.id = 0; }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        ~Subscription();
    private:
        int id = 0;
    };

    [[nodiscard]] static Subscription onResolutionChanged(ResolutionChanged callback);
    [[nodiscard]] static Subscription onOrientationChanged(OrientationChanged callback);

    // Compares Screen's size with the last one seen and calls the subscribers on a change. The
    // first poll only records the size (components call their fitting once themselves at start).
    static void poll();
    static Orientation orientation();  // of the current screen size

private:
    static void unsubscribe(int id);
};
