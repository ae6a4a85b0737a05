// SDL's accelerometer: the first sensor of type SDL_SENSOR_ACCEL, opened once. SDL refreshes its
// readings while it pumps events. The reading is used in the sensor's own frame: a desktop turns
// its picture rather than the window, and SDL names no rotation we could trust on every machine.
#include <SDL2/SDL.h>

#include "platform/input/Accelerometer.h"

namespace {
SDL_Sensor* sensor = nullptr;
Accelerometer::Access state = Accelerometer::Access::unknown;

void open() {
    if (state != Accelerometer::Access::unknown) return;
    state = Accelerometer::Access::unavailable;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor = SDL_SensorOpen(i);
        if (sensor) {
            state = Accelerometer::Access::available;
            return;
        }
    }
}
}  // namespace

void Accelerometer::start(bool userAsked) {
    open();
    if (userAsked && state == Access::unavailable) postNotice(noSensorNotice);
}

Accelerometer::Access Accelerometer::access() { return state; }

Vector2 Accelerometer::read() {
    open();
    float values[3] = {0, 0, 0};
    if (!sensor || SDL_SensorGetData(sensor, values, 3) != 0) return {0, 0};
    return screenGravity(values[0], values[1], 0);
}
