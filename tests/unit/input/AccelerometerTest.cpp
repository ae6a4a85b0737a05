#include <gtest/gtest.h>

#include "platform/input/Accelerometer.h"

// Readings as a phone reports them (the push holding it up, m/s², in its own frame) for a phone
// whose right edge points to the ground, turned into the screen's frame for each rotation of the
// picture: gravity pulls toward whichever screen edge is the device's right edge.
TEST(Accelerometer, GravityFollowsTheScreensRotation) {
    const float g = 9.80665f;
    struct Case {
        int angle;
        Vector2 expected;
    } cases[] = {
        {0, {1, 0}},     // portrait: the right edge is the screen's right
        {90, {0, 1}},    // turned counterclockwise: the device's right edge is the screen's top
        {180, {-1, 0}},  // upside down
        {270, {0, -1}},
        {-90, {0, -1}},  // window.orientation says -90 for 270
        {360, {1, 0}},
    };
    for (const auto& c : cases) {
        Vector2 pull = Accelerometer::screenGravity(-g, 0, c.angle);
        EXPECT_NEAR(pull.x, c.expected.x, 1e-5) << c.angle;
        EXPECT_NEAR(pull.y, c.expected.y, 1e-5) << c.angle;
    }
    // Held upright: gravity pulls down the screen, in g.
    Vector2 upright = Accelerometer::screenGravity(0, g, 0);
    EXPECT_NEAR(upright.x, 0, 1e-6);
    EXPECT_NEAR(upright.y, -1, 1e-6);
    // A broken reading is no tilt.
    Vector2 broken = Accelerometer::screenGravity(std::nanf(""), 1, 0);
    EXPECT_EQ(broken.x, 0);
    EXPECT_EQ(broken.y, 0);
}

TEST(Accelerometer, ANoticeIsTakenOnce) {
    Accelerometer::postNotice(Accelerometer::noSensorNotice);
    EXPECT_EQ(Accelerometer::takeNotice(), "No tilt sensor on this device");
    EXPECT_EQ(Accelerometer::takeNotice(), "");
}
