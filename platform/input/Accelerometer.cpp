#include "platform/input/Accelerometer.h"

#include <cmath>

namespace {
std::string& pendingNotice() {
    static std::string text;
    return text;
}
constexpr float standardGravity = 9.80665f;
}  // namespace

void Accelerometer::postNotice(const std::string& text) { pendingNotice() = text; }

std::string Accelerometer::takeNotice() {
    std::string text;
    text.swap(pendingNotice());
    return text;
}

Vector2 Accelerometer::screenGravity(float deviceX, float deviceY, int screenAngle) {
    if (!std::isfinite(deviceX) || !std::isfinite(deviceY)) return {0, 0};
    // Sensors report the push that holds the device up; gravity pulls the other way.
    float gx = -deviceX / standardGravity, gy = -deviceY / standardGravity;
    int quarter = static_cast<int>(std::lround(screenAngle / 90.0)) % 4;
    if (quarter < 0) quarter += 4;
    // The screen turned counterclockwise by the angle, so the device's axes turn by it too.
    switch (quarter) {
        case 1: return {-gy, gx};
        case 2: return {-gx, -gy};
        case 3: return {gy, -gx};
        default: return {gx, gy};
    }
}
