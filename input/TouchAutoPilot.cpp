/*
 * Moves made-up fingers along random curves and feeds them to the fluid simulation. An accepted
 * settings change rebuilds the fingers; once the start delay has passed, each update advances them
 * and then splats them. The per-finger lists are parallel, so index k must mean the same finger in
 * all five.
 */
#include "input/TouchAutoPilot.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/gpu/Screen.h"
#include "platform/sys/Random.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"

namespace {
Vector2 lerp(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
}  // namespace

void TouchAutoPilot::settingsChanged(const SettingsChange& change) {
    using Kind = SettingsChange::Kind;
    if (change.kind != Kind::autopilot && change.kind != Kind::sectionsReplaced) return;
    const AutopilotSettings& values = change.source.autopilot;
    enabled = values.enabled;
    initialize(values.fingers);
    speed = values.speed;
}

void TouchAutoPilot::start() {
    started = false;
    // The five lists always exist here (members), empty until initialize() runs.
    invoke("startedInv", 1.5f, [this] { startedInv(); });
}

void TouchAutoPilot::startedInv() { started = true; }

// Clearing all five lists together keeps them the same length. A count of zero or less leaves no
// fingers, and update() then splats nothing.
void TouchAutoPilot::initialize(int fingersCount) {
    progress.clear();
    a.clear();
    b.clear();
    c.clear();
    fingers.clear();
    fingersCount = std::min(fingersCount, maxFingers);
    for (int i = 1; i <= fingersCount; ++i) {
        a.push_back(getRandomScreenPosition());
        b.push_back(getRandomScreenPosition());
        c.push_back(getRandomScreenPosition());
        progress.push_back(0);
        Finger finger;
        finger.index = i;
        finger.pressure = 1;
        finger.age = 0;
        Vector2 position = getRandomScreenPosition();
        // Equal positions mean a new finger reports no movement until it is first advanced.
        finger.startPosition = finger.previousPosition = finger.currentPosition = position;
        fingers.push_back(finger);
    }
}

Vector2 TouchAutoPilot::getRandomScreenPosition() {
    return {static_cast<float>(Random::range(0, Screen::width())), static_cast<float>(Random::range(0, Screen::height()))};
}

void TouchAutoPilot::advance(float dt) {
    for (size_t k = 0; k < fingers.size(); ++k) {
        Finger& finger = fingers[k];
        finger.age += dt;
        // At speed 0.3 and 60 frames a second this adds 0.005 a frame, so a curve takes about 200
        // frames, or 3.3 s.
        progress[k] += speed * dt;
        if (progress[k] >= 1) {
            // Starting the next curve at the old end keeps the path unbroken; progress beyond 1 is
            // dropped.
            a[k] = c[k];
            b[k] = getRandomScreenPosition();
            c[k] = getRandomScreenPosition();
            progress[k] = 0;
        }
        // A negative speed would take progress below 0; the clamp then holds the finger at its
        // curve's start.
        float t = std::clamp(progress[k], 0.0f, 1.0f);
        finger.previousPosition = finger.currentPosition;
        // At t = 0.5 this gives a quarter of a, half of b and a quarter of c, so b bends the path
        // without lying on it.
        finger.currentPosition = lerp(lerp(a[k], b[k], t), lerp(b[k], c[k], t), t);
    }
}

void TouchAutoPilot::update() {
    if (!started) return;
    advance(Host::current().time().deltaTime);
    NavierStokesSim* sim = simulation();
    if (!sim) return;
    for (Finger& finger : fingers) sim->Splat(finger, "default");
}

NavierStokesSim* TouchAutoPilot::simulation() const { return gameObject().getComponent<NavierStokesSim>(); }
