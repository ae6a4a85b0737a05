// A tap beside the open menu closes it at the frame rates of a slow phone, where one frame can
// last longer than a tap may: the press and the release come in the same frame or in two
// neighbouring ones, as a quick finger gives them.
#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "../Picture.h"

TEST(LowFrameRateTap, ATapBesideTheOpenMenuClosesItAtFourToTenFramesASecond) {
    AppSandbox box;
    const int width = 390, height = 844;
    const int x = width / 2, y = 100;  // between the top buttons, above the panel: fluid, not interface
    for (double dt : {0.25, 0.166, 0.1}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        const std::string tag = std::to_string(int(1 / dt));
        std::string script;
        const int taps = 8;
        for (int i = 0; i < taps; ++i) {
            double t = 0.5 + i * 1.5;
            script += "{\"t\": " + std::to_string(t) + ", \"key\": \"Escape\"}\n";
            script += "{\"t\": " + std::to_string(t + 0.5) + ", \"screenshot\": \"" + box.path(tag + "-open" + std::to_string(i) + ".png").string() + "\"}\n";
            double down = t + 0.7 + dt;
            if (i % 2 == 0) {  // pressed and released within one frame
                script += "{\"t\": " + std::to_string(down) + ", \"tap\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}\n";
            } else {  // pressed in one frame, released in the next
                script += "{\"t\": " + std::to_string(down) + ", \"touch\": \"down\", \"id\": 0, \"x\": " + std::to_string(x) +
                          ", \"y\": " + std::to_string(y) + "}\n";
                script += "{\"t\": " + std::to_string(down + dt) + ", \"touch\": \"up\", \"id\": 0}\n";
            }
            script += "{\"t\": " + std::to_string(t + 1.4) + ", \"screenshot\": \"" + box.path(tag + "-tapped" + std::to_string(i) + ".png").string() + "\"}\n";
        }
        script += "{\"t\": " + std::to_string(0.5 + taps * 1.5) + ", \"quit\": true}\n";
        box.writeText(tag + ".jsonl", script);
        auto run = box.run({"--headless", "--size", std::to_string(width) + "x" + std::to_string(height), "--fixed-dt",
                            std::to_string(dt), "--seed", "6", "--script", box.path(tag + ".jsonl").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (int i = 0; i < taps; ++i) {
            auto open = Picture::load(box.path(tag + "-open" + std::to_string(i) + ".png"));
            auto tapped = Picture::load(box.path(tag + "-tapped" + std::to_string(i) + ".png"));
            ASSERT_TRUE(open.valid() && tapped.valid());
            long rowsOpen = open.controlPixels(0, height / 4, width, height * 3 / 4);
            long rowsAfter = tapped.controlPixels(0, height / 4, width, height * 3 / 4);
            ASSERT_GT(rowsOpen, 5000) << "tap " << i << ": the menu was open";
            EXPECT_LT(rowsAfter, rowsOpen / 5) << "tap " << i << (i % 2 ? " (over two frames)" : " (in one frame)")
                                               << ": the menu closed";
        }
    }
}
