/*
 * Passes a finger's movement and position through TouchInput's conversions before reporting them
 * or asking the interface.
 */
#include "platform/input/Finger.h"

#include "platform/input/TouchInput.h"
#include "platform/ui/UiSystem.h"

Vector2 Finger::scaledMovement() const { return movement() * TouchInput::scalingFactor(); }

bool Finger::isOverInterface() const {
    return onInterface || UiSystem::isOverInterface(TouchInput::toWindowPixel(currentPosition));
}
