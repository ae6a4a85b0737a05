// The record button's blinking on engine time: it alternates every half second while recording
// and is fully visible from the first frame after the stop.
#include <gtest/gtest.h>

#include "media/Blinking.h"
#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/ui/Image.h"

namespace {
struct BlinkFixture : ::testing::Test {
    ManualClock clock;
    Host host{clock};
    Scene& scene = host.addScene("Test");
    GameObject& button = scene.createObject("RecBtn");
    Image& picture = button.addComponent<Image>();
    Blinking& blinking = button.addComponent<Blinking>();
    BlinkFixture() {
        host.setFixedFrameDelta(0.05);
        picture.color = {0.2f, 0.4f, 0.6f, 1};
        scene.activate();
        host.runFrame();
    }
    void frames(int n) { for (int i = 0; i < n; ++i) host.runFrame(); }
};

}  // namespace

TEST_F(BlinkFixture, AlternatesEveryHalfSecondAndIsOpaqueFromTheFirstFrameAfterTheStop) {
    blinking.startBlink();
    frames(2);  // acted on, then the first blink
    EXPECT_EQ(picture.color.a, 0);
    frames(10);  // 0.5 s
    EXPECT_EQ(picture.color.a, 1);
    frames(10);
    EXPECT_EQ(picture.color.a, 0);
    blinking.stopBlink();
    frames(1);
    EXPECT_EQ(picture.color.a, 1);
    frames(30);  // no blink is left pending
    EXPECT_EQ(picture.color.a, 1);
    EXPECT_FLOAT_EQ(picture.color.r, 0.2f);
    EXPECT_FLOAT_EQ(picture.color.b, 0.6f);
}

TEST_F(BlinkFixture, AStopMakesAHalfTransparentPictureOpaque) {
    picture.color.a = 0.4f;
    blinking.stopBlink();
    frames(1);
    EXPECT_EQ(picture.color.a, 1);
}

