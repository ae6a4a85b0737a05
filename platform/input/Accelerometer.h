// The device's tilt: which way gravity pulls, in the screen's frame, for the simulation's tilt
// force. The simulation reads it every frame while "Gyrosensor" is on; the menu starts it when the
// user switches that on. Owns the sensor for the life of the app. Main thread only.
// Backends: AccelerometerDesktop.cpp (SDL's accelerometer, where the machine has one: tablets and
// 2-in-1 laptops; zero elsewhere); AccelerometerWeb.cpp (the page's devicemotion events, asking the
// browser for permission where it wants that, within a user's gesture).
#pragma once
#include <string>

#include "platform/sys/Vector2.h"

class Accelerometer {
public:
    enum class Access {
        unknown,      // not started, or waiting for the browser's answer
        available,    // readings arrive (or will: the sensor is open)
        unavailable,  // no sensor, or the user refused it
    };

    // Gravity's pull in the screen's frame (x to the right, y up), in g: (0, -1) for a phone held
    // upright, (1, 0) when its right edge points down. Zero without a sensor or before its first
    // reading. Starts the sensor quietly when nothing started it yet.
    static Vector2 read();
    // Opens the sensor. `userAsked`: the user switched tilt on just now (a desktop without a sensor
    // says so then, and not at a start with the setting stored on).
    static void start(bool userAsked);
    static Access access();
    // The line to show the user once, when tilt cannot work (empty otherwise); taking it clears it.
    static std::string takeNotice();

    // A sensor's reading (acceleration including gravity in the device's own frame: x to its right
    // edge, y to its top, m/s² pointing away from the ground, as browsers and SDL report it) turned
    // into read()'s frame for a screen rotated `screenAngle` degrees counterclockwise from the
    // device's natural orientation (0, 90, 180, 270; other values are taken to the nearest).
    static Vector2 screenGravity(float deviceX, float deviceY, int screenAngle);

    static constexpr const char* noSensorNotice = "No tilt sensor on this device";
    static constexpr const char* unavailableNotice = "Tilt is not available on this device";

    // For the backends: queue a notice for takeNotice().
    static void postNotice(const std::string& text);
};
