// The touch facility: turns SDL's finger and mouse events into Finger records, lists them once per
// fixed step, recognises taps and counts them into series. Real touches are fingers 0, 1, ...
// (lowest free index); a mouse button is finger -1; finger -2 is a simulated second finger,
// mirrored about the window centre, while the right button or Ctrl with the left is held.
// A press that lifts within tapThreshold seconds having moved at most tapDistance reference pixels
// is a tap; a tap that starts within tapThreshold of the previous tap's release, and near it,
// continues its series (counts 1, 2, 3, ...). onTap runs from handleEvent().
// The app makes one, connect()s it to the host and feeds it every SDL event; the simulation's
// fixed step reads fingers(). Scripts inject touches as SDL events (scriptedTouch), so they take
// the same path as a real screen. Main thread only.
#pragma once
#include <SDL2/SDL_events.h>

#include <functional>
#include <vector>

#include "platform/input/Finger.h"

class Host;

class TouchInput {
public:
    TouchInput();
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    static TouchInput* current();  // the live facility, null when none exists

    float tapThreshold = 0.2f;  // seconds: longest tap press, and longest pause inside a series
    float tapDistance = 40;     // reference pixels (scaled like movements) a tap may move or stray
    std::function<void(const Finger& finger)> onTap;  // single target (the simulation's tap)

    // Advances the fingers before every fixed step of the host (the host's beforeFixedStep hook).
    void connect(Host& host);
    // Where "now" comes from (seconds); by default the host's time, 0 without a host.
    void setTimeSource(std::function<double()> now);

    // Takes finger and mouse events; true when the event was one of ours. `takenByInterface`: the
    // interface took this press (UiSystem::handleEvent said so). Such a finger is still listed, so
    // it counts, but flagged onInterface for its whole press, and it makes no tap.
    bool handleEvent(const SDL_Event& event, bool takenByInterface = false);
    // One fixed step: each finger's previous position becomes its position, its position the
    // latest one seen; ages advance; fingers lifted before the step before are dropped.
    void fixedStep();
    // The fingers as of the last fixed step, lifted ones included once (flag `up`).
    const std::vector<Finger>& fingers() const { return listed; }
    int downCount() const;  // fingers held right now

    // 200 dpi / the screen's dpi; 1 when the screen reports none.
    static float scalingFactor();
    // Between the facility's coordinates (origin bottom left) and window pixels (origin top left).
    static Vector2 toWindowPixel(Vector2 position);
    static Vector2 fromWindowPixel(Vector2 windowPixel);

    // --- Script player -------------------------------------------------------------------
    enum class Phase { Down, Move, Up };
    // An SDL finger event for a scripted touch at a window pixel (origin top left); scripted id n
    // becomes finger n while that index is free. Push it (SDL_PushEvent) or dispatch it like any
    // polled event.
    static SDL_Event scriptedTouch(Phase phase, int id, Vector2 windowPixel);
    // A tap at a window pixel: its down and up events, to be dispatched in this order.
    static std::vector<SDL_Event> scriptedTap(Vector2 windowPixel);
    static constexpr SDL_TouchID scriptTouchId = 0x5C121;  // the scripted "device"

private:
    struct Tracked {
        Finger finger;
        long long source = 0;  // SDL finger id, or the mouse's -1 / -2
        SDL_TouchID device = 0;
        Vector2 latest;         // facility coordinates
        bool down = true;
        double downTime = 0;
    };

    double now() const;
    Tracked* held(SDL_TouchID device, long long source);
    int freeIndex(int wanted) const;
    void press(SDL_TouchID device, long long source, int index, Vector2 windowPixel, float pressure,
               bool onInterface);
    void move(SDL_TouchID device, long long source, Vector2 windowPixel, float pressure);
    void release(SDL_TouchID device, long long source, Vector2 windowPixel);
    bool handleMouse(const SDL_Event& event, bool takenByInterface);
    bool handleFinger(const SDL_Event& event, bool takenByInterface);

    std::function<double()> clock;
    std::vector<Tracked> tracked;
    std::vector<Finger> listed;
    bool mirroring = false;  // right button or Ctrl+left: finger -2 mirrors finger -1
    Uint8 pointerButton = 0;  // the mouse button that holds finger -1
    bool tapSeries = false;
    double lastTapTime = 0;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
};
