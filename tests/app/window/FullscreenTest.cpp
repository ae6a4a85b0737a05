// F11 asks for fullscreen; the window only changes once the windowing system carries it out, and
// without a window manager (or on the offscreen driver) it never does. The app must go on drawing
// and laying out for the surface it really has.
#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
AppRun runWithKeys(const AppSandbox& box, const std::string& name, const std::string& keys) {
    box.writeText(name + ".jsonl", keys + "{\"t\": 0.9, \"quit\": true}\n");
    return box.run({"--headless", "--size", "270x480", "--fixed-dt", "0.02", "--seed", "5", "--script",
                    box.path(name + ".jsonl").string(), "--screenshot", box.path(name + ".png").string()});
}
}  // namespace

TEST(Fullscreen, AToggleTheWindowCannotFollowLeavesPictureAndControlsAsTheyWere) {
    AppSandbox box;
    auto plain = runWithKeys(box, "plain", "");
    auto toggled = runWithKeys(box, "toggled", "{\"t\": 0.3, \"key\": \"F11\"}\n");
    auto twice = runWithKeys(box, "twice", "{\"t\": 0.3, \"key\": \"F11\"}\n{\"t\": 0.5, \"key\": \"F11\"}\n");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(toggled.exitCode, 0) << toggled.output;
    ASSERT_EQ(twice.exitCode, 0) << twice.output;
    auto a = Picture::load(box.path("plain.png"));
    ASSERT_TRUE(a.valid());
    for (const char* name : {"toggled.png", "twice.png"}) {
        auto b = Picture::load(box.path(name));
        ASSERT_EQ(b.width, a.width) << name;
        ASSERT_EQ(b.height, a.height) << name;
        EXPECT_EQ(Picture::changed(a, b, 0, [](int, int) { return true; }), 0) << name;
    }
}
