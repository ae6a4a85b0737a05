// The autopilot: made-up fingers that glide along chains of random quadratic curves and splat every
// rendered frame like real fingers. It sits on the main camera's object beside NavierStokesSim;
// it takes up what the settings announce of the "Autopilot" section (on loading and with a preset)
// and the menu's handlers configure it on a change. Its fingers never enter the
// touch facility's list, so they make no sound and never hide the menu button.
// Main thread only.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/input/Finger.h"
#include "platform/sys/Vector2.h"
#include "settings/SettingsEvents.h"

class NavierStokesSim;

class TouchAutoPilot : public Component {
public:
    std::vector<Vector2> a;         // per finger: start of its current curve (pixels)
    std::vector<Vector2> b;         // per finger: control point of its current curve
    std::vector<Vector2> c;         // per finger: end of its current curve
    std::vector<Finger> fingers;    // the made-up fingers
    float speed = 0.3f;             // curve fraction travelled per second
    std::vector<float> progress;    // per finger: position along its curve, 0..1
    bool started = false;           // true from 1.5 s after the first run

    void start() override;
    void update() override;
    void startedInv();
    // Makes `fingersCount` made-up fingers, at most maxFingers (a damaged option must not hang the app).
    void initialize(int fingersCount);
    static constexpr int maxFingers = 20;
    static Vector2 getRandomScreenPosition();

    // Moves every finger by one frame of dt seconds (without splatting); the per-frame step uses it.
    void advance(float dt);

    // The announced "Autopilot" values (enabled flag, fingers, speed) become its own.
    void settingsChanged(const SettingsChange& change);

private:
    NavierStokesSim* simulation() const;
    SettingsEvents::Subscription settingsSubscription =
        SettingsEvents::subscribe(SettingsEvents::Order::components, [this](const SettingsChange& c) { settingsChanged(c); });
};
