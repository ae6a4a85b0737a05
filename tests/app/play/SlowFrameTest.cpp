// Slow frames (a busy machine, a slow device, a stall) must not tear the fluid into grain.
#include <gtest/gtest.h>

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
