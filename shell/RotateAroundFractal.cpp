/*
 * Adds 20 degrees per second of frame time, wrapped below 360.
 */
#include "shell/RotateAroundFractal.h"

#include <cmath>

#include "platform/engine/Host.h"

void RotateAroundFractal::update() {
    angleDegrees = std::fmod(angleDegrees + 20.0f * Host::current().time().deltaTime, 360.0f);
}
