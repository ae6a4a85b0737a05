/*
 * Events write to the tracked records as they arrive, and fixedStep() later copies these into the
 * listed fingers, so a reader of fingers() sees positions change only from step to step. Finger
 * and mouse events meet in press(), move() and release(), which find a record by its device and
 * source together. release() also judges taps and calls onTap at once, without waiting for a step.
 * A lifted record stays in tracked until it has been listed once with its up flag set.
 */
#include "platform/input/TouchInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/Host.h"
#include "platform/gpu/Screen.h"
#include "platform/gpu/Window.h"
#include "platform/ui/DisplayMetrics.h"

namespace {
TouchInput* live = nullptr;
constexpr SDL_TouchID mouseDevice = 0x40D5E;  // our own id for the mouse's two fingers
constexpr long long mouseFinger = -1, secondFinger = -2;

// SDL reports mouse positions in window coordinates; HiDPI drawables have more pixels.
float mouseScale() { return Window::instance() ? Window::instance()->pixelsPerPoint() : 1.0f; }

// Reflects through the centre on both axes: in an 800 x 600 window (100, 50) becomes (700, 550).
Vector2 mirrored(Vector2 windowPixel) {
    return {float(Screen::width()) - windowPixel.x, float(Screen::height()) - windowPixel.y};
}
}  // namespace

TouchInput::TouchInput() { live = this; }

TouchInput::~TouchInput() {
    // A newer instance may have taken over `live`; destroying the older one must not clear it.
    if (live == this) live = nullptr;
}

TouchInput* TouchInput::current() { return live; }

void TouchInput::connect(Host& host) {
    // The hook holds a bare `this`, so the host must not run a fixed step once this object is
    // gone.
    host.beforeFixedStep = [this] { fixedStep(); };
}

// Times are only subtracted from one another, so the clock may start anywhere, but changing it
// while a finger is down mixes two clocks in that finger's age.
void TouchInput::setTimeSource(std::function<double()> now) { clock = std::move(now); }

double TouchInput::now() const {
    if (clock) return clock();
    return Host::exists() ? Host::current().time().time : 0.0;
}

float TouchInput::scalingFactor() {
    float dpi = DisplayMetrics::dpi();
    // At 400 dpi the factor is 0.5, so a tapDistance of 40 allows 80 window pixels.
    return dpi > 0 ? 200.0f / dpi : 1.0f;
}

Vector2 TouchInput::toWindowPixel(Vector2 position) { return {position.x, float(Screen::height()) - position.y}; }
Vector2 TouchInput::fromWindowPixel(Vector2 windowPixel) {
    return {windowPixel.x, float(Screen::height()) - windowPixel.y};
}

int TouchInput::downCount() const {
    return int(std::count_if(tracked.begin(), tracked.end(), [](const Tracked& t) { return t.down; }));
}

TouchInput::Tracked* TouchInput::held(SDL_TouchID device, long long source) {
    // Lifted records are skipped: one with the same ids may still await its last listing while a
    // new press begins. The pointer returned goes stale as soon as tracked grows or is erased
    // from.
    for (Tracked& t : tracked)
        if (t.down && t.device == device && t.source == source) return &t;
    return nullptr;
}

int TouchInput::freeIndex(int wanted) const {
    auto used = [this](int index) {
        return std::any_of(tracked.begin(), tracked.end(),
                           [index](const Tracked& t) { return t.down && t.finger.index == index; });
    };
    // Only fingers still down occupy an index. With 0 and 2 down the search gives 1; a negative
    // `wanted` goes straight to the search.
    if (wanted >= 0 && !used(wanted)) return wanted;
    int index = 0;
    while (used(index)) ++index;
    return index;
}

void TouchInput::press(SDL_TouchID device, long long source, int index, Vector2 windowPixel, float pressure,
                       bool onInterface) {
    if (held(device, source)) release(device, source, windowPixel);  // a lost release: end it first
    Tracked t;
    t.device = device;
    t.source = source;
    t.downTime = now();
    t.latest = fromWindowPixel(windowPixel);
    t.finger.index = index;
    t.finger.pressure = pressure;
    t.finger.onInterface = onInterface;
    t.finger.startPosition = t.finger.previousPosition = t.finger.currentPosition = t.latest;
    // The pause runs from the last tap's release to this press: with 0.2 s, a release at 1.00 and
    // a press at 1.15 continue the series. The press carries the old count, say 1, and release()
    // makes it 2.
    bool continues = tapSeries && t.downTime - lastTapTime <= tapThreshold &&
                     (t.latest - lastTapPosition).magnitude() * scalingFactor() <= tapDistance;
    t.finger.tapCount = continues ? lastTapCount : 0;
    tracked.push_back(t);
}

void TouchInput::move(SDL_TouchID device, long long source, Vector2 windowPixel, float pressure) {
    // Motion without a held press is dropped. Several moves between two steps overwrite one
    // another, so the step sees the last.
    if (Tracked* t = held(device, source)) {
        t->latest = fromWindowPixel(windowPixel);
        t->finger.pressure = pressure;
    }
}

void TouchInput::release(SDL_TouchID device, long long source, Vector2 windowPixel) {
    Tracked* t = held(device, source);
    if (!t) return;
    t->latest = fromWindowPixel(windowPixel);
    t->down = false;
    double at = now();
    // A press on a button or a list is the interface's; it must neither burst nor count into a series.
    bool isTap = !t->finger.onInterface && at - t->downTime <= tapThreshold &&
                 (t->latest - t->finger.startPosition).magnitude() * scalingFactor() <= tapDistance;
    // A failed tap leaves the series values alone, so a later press is still measured against the
    // last real tap.
    if (!isTap) return;
    t->finger.tapCount += 1;
    tapSeries = true;
    lastTapTime = at;
    lastTapPosition = t->latest;
    lastTapCount = t->finger.tapCount;
    // The handler gets a copy completed before the call, since events fed from inside it could
    // grow tracked and invalidate `t`. The copy's age and positions are advanced by hand because
    // no fixed step has run since the lift.
    Finger tapped = t->finger;
    tapped.age = float(at - t->downTime);
    tapped.previousPosition = tapped.currentPosition;
    tapped.currentPosition = t->latest;
    if (onTap) {
        auto handler = onTap;  // a copy: the handler may replace onTap
        handler(tapped);
    }
}

void TouchInput::fixedStep() {
    double at = now();
    // Must come before the loop: `up` was set by the previous step, so these fingers have had
    // their last listing. A touch that goes down and lifts between two steps is therefore still
    // listed once.
    std::erase_if(tracked, [](const Tracked& t) { return t.finger.up; });  // listed once after lifting
    listed.clear();
    for (Tracked& t : tracked) {
        // Previous takes the old position before current is replaced: from 10 with latest 14,
        // movement() gives 4.
        t.finger.previousPosition = t.finger.currentPosition;
        t.finger.currentPosition = t.latest;
        t.finger.age = float(at - t.downTime);
        t.finger.up = !t.down;
        listed.push_back(t.finger);
    }
}

bool TouchInput::handleFinger(const SDL_Event& event, bool takenByInterface) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return false;  // SDL's copy of the mouse: we have the mouse itself
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left.
    Vector2 at{f.x * float(Screen::width()), f.y * float(Screen::height())};
    if (event.type == SDL_FINGERDOWN) {
        // Scripts ask for their own id as index; for real touches -1 means the lowest free one.
        int wanted = f.touchId == scriptTouchId ? int(f.fingerId) : -1;
        press(f.touchId, f.fingerId, freeIndex(wanted), at, f.pressure, takenByInterface);
    } else if (event.type == SDL_FINGERMOTION) {
        move(f.touchId, f.fingerId, at, f.pressure);
    } else {
        release(f.touchId, f.fingerId, at);
    }
    return true;
}

bool TouchInput::handleMouse(const SDL_Event& event, bool takenByInterface) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        Vector2 at = Vector2(float(event.motion.x), float(event.motion.y)) * mouseScale();
        // Stays false while no button holds the finger, so plain hovering is not claimed.
        bool any = false;
        if (held(mouseDevice, mouseFinger)) {
            move(mouseDevice, mouseFinger, at, 1);
            if (mirroring) move(mouseDevice, secondFinger, mirrored(at), 1);
            any = true;
        }
        return any;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID) return false;  // SDL's copy of a real touch
    Vector2 at = Vector2(float(b.x), float(b.y)) * mouseScale();
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT) return false;
    // One button drives the pointer's finger at a time; the other's press and release are ignored.
    bool held = this->held(mouseDevice, mouseFinger) != nullptr;
    // A repeated press of the holding button passes this test, and press() then ends the earlier
    // one.
    if (held && b.button != pointerButton) return true;
    if (down) {
        // Both values are fixed for the whole press: letting go of Ctrl midway must not strand the
        // second finger without its release.
        pointerButton = b.button;
        // The right button does what Ctrl does with the left: the finger and its mirror.
        mirroring = b.button == SDL_BUTTON_RIGHT || (SDL_GetModState() & KMOD_CTRL) != 0;
        // Only a left press can belong to the interface; a right press and the mirrored finger are
        // never flagged.
        press(mouseDevice, mouseFinger, -1, at, 1, takenByInterface && b.button == SDL_BUTTON_LEFT);
        if (mirroring) press(mouseDevice, secondFinger, -2, mirrored(at), 1, false);
    } else if (held) {
        release(mouseDevice, mouseFinger, at);
        if (mirroring) release(mouseDevice, secondFinger, mirrored(at));
        mirroring = false;
    }
    return true;
}

bool TouchInput::handleEvent(const SDL_Event& event, bool takenByInterface) {
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return handleFinger(event, takenByInterface);
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return handleMouse(event, takenByInterface);
    default:
        return false;
    }
}

SDL_Event TouchInput::scriptedTouch(Phase phase, int id, Vector2 windowPixel) {
    SDL_Event event{};
    event.type = phase == Phase::Down ? SDL_FINGERDOWN : phase == Phase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
    event.tfinger.touchId = scriptTouchId;
    event.tfinger.fingerId = id;
    // At least 1, so a window without a size causes no division by zero. handleFinger() multiplies
    // back: x 200 of 800 travels as 0.25.
    float w = float(std::max(1, Screen::width())), h = float(std::max(1, Screen::height()));
    event.tfinger.x = windowPixel.x / w;
    event.tfinger.y = windowPixel.y / h;
    event.tfinger.pressure = phase == Phase::Up ? 0.0f : 1.0f;
    return event;
}

std::vector<SDL_Event> TouchInput::scriptedTap(Vector2 windowPixel) {
    constexpr int tapId = -3;  // not a script finger id: takes the lowest free index
    // Press length is taken from now() when each event is handled, so two events dispatched back
    // to back make a very short press.
    return {scriptedTouch(Phase::Down, tapId, windowPixel), scriptedTouch(Phase::Up, tapId, windowPixel)};
}
