// A change of the window's width rebuilds the grids for the new size; the fluid on screen must
// survive it, as a user turning a phone expects: the dye is carried over to the new grids. A real
// window on a private X display, since the offscreen driver's surface keeps its first size.
#include <gtest/gtest.h>

#include <string>

#include "../AppRunner.h"
#include "../Picture.h"
#include "../XvfbDisplay.h"

namespace {
// Share of pixels that carry dye: clearly brighter than the dark background colour.
double dyedShare(const Picture& picture) {
    return picture.region().share([](auto p) { return p[0] + p[1] + p[2] > 120; });
}

// The opening bursts dye the screen; the window then takes the new size and, a few frames later
// (six, at a slow phone's 10 frames a second), the picture is taken.
double shareAfterResize(const AppSandbox& box, const XvfbDisplay& display, const std::string& name, const char* size) {
    std::string script = "{\"t\": 1.6, \"screenshot\": \"" + box.path(name + "-before.png").string() + "\"}\n"
                         "{\"t\": 1.7, \"window\": " + size + "}\n"
                         "{\"t\": 2.3, \"screenshot\": \"" + box.path(name + "-after.png").string() + "\"}\n"
                         "{\"t\": 2.4, \"quit\": true}\n";
    box.writeText(name + ".jsonl", script);
    auto run = box.run({"--size", "300x520", "--fixed-dt", "0.1", "--seed", "5", "--script", box.path(name + ".jsonl").string()},
                       display.environment());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto before = Picture::load(box.path(name + "-before.png")), after = Picture::load(box.path(name + "-after.png"));
    EXPECT_TRUE(before.valid() && after.valid());
    if (!before.valid() || !after.valid()) return 0;
    EXPECT_NE(after.width, before.width) << "the window took its new size";
    double was = dyedShare(before);
    EXPECT_GT(was, 0.05) << "the opening bursts dyed the screen";
    return was > 0 ? dyedShare(after) / was : 0;
}
}  // namespace

TEST(Resize, TheDyeSurvivesAWidthChangeAndARotation) {
    AppSandbox box;
    XvfbDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    // Narrower, same orientation; then turned to landscape.
    for (auto [name, size] : {std::pair{"narrower", "[240, 520]"}, std::pair{"turned", "[520, 300]"}}) {
        double kept = shareAfterResize(box, display, name, size);
        EXPECT_GT(kept, 0.5) << name;
        EXPECT_LT(kept, 2.0) << name;
    }
}
