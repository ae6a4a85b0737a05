// One tracked or made-up touch: the record the touch facility keeps per finger and that the
// autopilot and the tap bursts make for themselves. Positions are in window pixels in the touch
// facility's coordinates: origin at the BOTTOM LEFT, y upwards (the convention of the engine the
// app was designed on), so window pixel (x, y) from the top left is (x, H - y) here.
// Main thread only.
#pragma once
#include "platform/sys/Vector2.h"

struct Finger {
    int index = 0;             // 0, 1, ... for real touches; -1 the mouse; -2 the simulated second finger
    float age = 0;             // seconds since it went down
    int tapCount = 0;          // taps counted so far (0 while not a tap)
    float pressure = 1;        // 0..1, 1 where the device reports none
    Vector2 startPosition;     // where it went down
    Vector2 previousPosition;  // at the previous fixed step
    Vector2 currentPosition;   // now
    bool up = false;           // lifted since the previous fixed step: listed this once more
    bool onInterface = false;  // pressed on the interface, which owns it until it lifts

    Vector2 movement() const { return currentPosition - previousPosition; }
    // The movement in reference pixels: times the facility's scaling factor (200 dpi / screen dpi).
    Vector2 scaledMovement() const;
    // True when the interface owns it (onInterface) or its current position lies over a visible
    // interactive control or panel.
    bool isOverInterface() const;
};
