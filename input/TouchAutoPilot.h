// The autopilot: made-up fingers that glide along chains of random quadratic curves and splat every
// rendered frame like real fingers. It sits on the main camera's object beside NavierStokesSim;
// NavierStokesSettings::refreshAutopilot and the menu configure it. Its fingers never enter the
// touch facility's list, so they make no sound and never hide the menu button.
// Main thread only.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/input/Finger.h"
#include "platform/sys/Vector2.h"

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

private:
    NavierStokesSim* simulation() const;
};
