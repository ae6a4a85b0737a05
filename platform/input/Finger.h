// One tracked or made-up touch: the record the touch facility keeps per finger and that the
// autopilot and the tap bursts make for themselves. Positions are in window pixels in the touch
// facility's coordinates.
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

    Vector2 movement() const { return currentPosition - previousPosition; }
};
