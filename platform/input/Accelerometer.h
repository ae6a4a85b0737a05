// The device's acceleration. Desktops have no sensor, so it reads zero there; a phone backend
// fills it from the platform's sensor.
#pragma once
#include "platform/sys/Vector2.h"

class Accelerometer {
public:
    static Vector2 read() { return {0, 0}; }  // x and y in g
};
