// Slow frames (a busy machine, a slow device, a stall) must not tear the fluid into grain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
// Mean difference between a pixel's brightness and its four neighbours': smooth dye gives a few
// units, speckle many times more.
double grain(const Picture& p) {
    double total = 0;
    long count = 0;
    for (int y = 1; y < p.height - 1; ++y)
        for (int x = 1; x < p.width - 1; ++x) {
            double around = (p.brightness(x - 1, y) + p.brightness(x + 1, y) + p.brightness(x, y - 1) + p.brightness(x, y + 1)) / 4.0;
            total += std::fabs(p.brightness(x, y) - around);
            ++count;
        }
    return total / count;
}

Picture afterOpeningBursts(const AppSandbox& box, const std::string& frameSeconds, int frames) {
    std::string shot = box.path("dt" + frameSeconds + ".png").string();
    AppRun run = box.run({"--headless", "--size", "270x480", "--fixed-dt", frameSeconds, "--seed", "3", "--frames",
                          std::to_string(frames), "--screenshot", shot});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Picture::load(shot);
}
}  // namespace

TEST(SlowFrames, TenFramesASecondKeepTheDyeAsSmoothAsSixty) {
    AppSandbox box;
    Picture fast = afterOpeningBursts(box, "0.0166", 72);
    Picture slow = afterOpeningBursts(box, "0.1", 12);
    ASSERT_TRUE(fast.valid() && slow.valid());
    EXPECT_LT(grain(slow), 2.5 * grain(fast)) << "fast " << grain(fast) << ", slow " << grain(slow);
}

TEST(SlowFrames, TwoMinutesOfStirringAtTenFramesASecondKeepTheColours) {
    // Two-second strokes along a looping path with short lifts between them, a move every frame,
    // for two minutes of the app's time on the default look.
    AppSandbox box;
    const int w = 270, h = 480;
    std::string script;
    double t = 0.5;
    for (int stroke = 0; t < 120; ++stroke) {
        for (double start = t; t < start + 2; t += 0.1) {
            double a = t * 1.7 + stroke;
            double x = w * (0.5 + 0.38 * std::sin(a * 1.3)), y = h * (0.5 + 0.4 * std::sin(a * 0.9 + stroke));
            script += "{\"t\": " + std::to_string(t) + ", \"touch\": \"" + (t == start ? "down" : "move") +
                      "\", \"id\": 0, \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}\n";
        }
        script += "{\"t\": " + std::to_string(t) + ", \"touch\": \"up\", \"id\": 0}\n";
        t += 0.3;
    }
    std::string shot = box.path("stirred.png").string();
    script += "{\"t\": " + std::to_string(t) + ", \"screenshot\": \"" + shot + "\"}\n{\"t\": " + std::to_string(t + 0.1) +
              ", \"quit\": true}\n";
    box.writeText("stir.jsonl", script);
    AppRun run = box.run({"--headless", "--size", "270x480", "--fixed-dt", "0.1", "--seed", "3", "--script",
                          box.path("stir.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Picture p = Picture::load(shot);
    ASSERT_TRUE(p.valid());
    EXPECT_LT(p.region().share([](auto c) { return std::min({c[0], c[1], c[2]}) > 200; }), 0.15) << "near-white share";
    EXPECT_GT(p.region().share([](auto c) { return std::max({c[0], c[1], c[2]}) > 60; }), 0.5)
        << "the stirring left colour behind";
}
