// The record button's blinking on engine time: it alternates every half second while recording
// and is back in its normal look from the first frame after the stop.
#include <gtest/gtest.h>

#include "media/Blinking.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/ManualHost.h"

namespace {
struct BlinkFixture : ::testing::Test, ManualHost {
    GameObject& button = scene.createObject("RecBtn");
    Image& picture = button.addComponent<Image>();
    Blinking& blinking = button.addComponent<Blinking>();
    BlinkFixture() : ManualHost("Test") {
        picture.color = {0.2f, 0.4f, 0.6f, 1};
        scene.activate();
        host.runFrame();
    }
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


// The real record button is a Button in its own look (alpha 0.92), without an Image: the blinking
// starts by hiding it, alternates with that look, and a stop in either phase brings that look back.
TEST(BlinkingButton, AlternatesWithTheButtonsOwnLookAndReturnsToItAfterAStop) {
    ManualHost app("Test");
    GameObject& object = app.scene.createObject("RecBtn");
    Button& button = object.addComponent<Button>();
    Blinking& blinking = object.addComponent<Blinking>();
    app.scene.activate();
    app.frames(1);
    const float look = Button().color.a;
    ASSERT_LT(look, 1.0f);
    EXPECT_EQ(button.color.a, look);

    for (int stopAfterFrames : {2, 12}) {  // stopped while hidden, and while shown
        blinking.startBlink();
        app.frames(2);
        EXPECT_EQ(button.color.a, 0);
        app.frames(10);
        EXPECT_EQ(button.color.a, look);
        app.frames(stopAfterFrames);
        blinking.stopBlink();
        app.frames(1);
        EXPECT_EQ(button.color.a, look) << stopAfterFrames;
        app.frames(30);
        EXPECT_EQ(button.color.a, look) << stopAfterFrames;
    }
}
