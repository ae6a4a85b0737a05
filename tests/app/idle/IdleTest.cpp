// An untouched, settled fluid is not simulated or drawn again; the first touch wakes it on the
// next frame. Counted by the fluid's own frame counter in its log lines, at a slow phone's frame
// rate, with the look set to settle within seconds (no vorticity, short-lived motion, dye that
// does not fade: the fluid stands still while the picture stays).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
struct Mark {
    long long frame = -1, fluidFrames = -1;
};

Mark mark(const std::string& output, const std::string& what) {
    std::smatch m;
    std::regex line(what + " at frame ([0-9]+) \\(fluid frames ([0-9]+)\\)");
    if (!std::regex_search(output, m, line)) return {};
    return {std::stoll(m[1]), std::stoll(m[2])};
}

// A look whose motion dies down within seconds: no vorticity, short-lived movement.
const std::string calmLook =
    "{\"t\": 0.0, \"menu\": [\"Fluid\", \"Vorticity\"], \"set\": 0}\n"
    "{\"t\": 0.0, \"menu\": [\"Fluid\", \"Movement durability\"], \"set\": 0.2}\n";
}  // namespace

TEST(Idle, ASettledFluidIsNotDrawnAgainUntilATouchWakesItOnTheNextFrame) {
    AppSandbox box;
    auto shot = [&](const char* name) { return box.path(name).string(); };
    std::string script = calmLook +
        "{\"t\": 0.0, \"menu\": [\"Fluid\", \"Durability\"], \"set\": 4}\n"
        "{\"t\": 8.0, \"screenshot\": \"" + shot("rest1.png") + "\"}\n"
        "{\"t\": 8.5, \"screenshot\": \"" + shot("rest2.png") + "\"}\n"
        "{\"t\": 9.0, \"touch\": \"down\", \"id\": 0, \"x\": 150, \"y\": 300}\n"
        "{\"t\": 9.05, \"screenshot\": \"" + shot("woken.png") + "\"}\n"
        "{\"t\": 9.1, \"touch\": \"up\", \"id\": 0}\n"
        "{\"t\": 9.3, \"quit\": true}\n";
    box.writeText("idle.jsonl", script);
    auto run = box.run({"--headless", "--size", "300x520", "--fixed-dt", "0.05", "--seed", "3", "--script",
                        box.path("idle.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    Mark rest = mark(run.output, "Fluid at rest"), woke = mark(run.output, "Fluid moving again");
    ASSERT_GE(rest.frame, 0) << run.output;
    ASSERT_GE(woke.frame, 0) << run.output;
    EXPECT_GT(woke.frame - rest.frame, 20) << "at rest well before the touch";
    EXPECT_EQ(woke.fluidFrames, rest.fluidFrames) << "no fluid frame while at rest";

    auto a = Picture::load(box.path("rest1.png")), b = Picture::load(box.path("rest2.png"));
    auto c = Picture::load(box.path("woken.png"));
    ASSERT_TRUE(a.valid() && b.valid() && c.valid());
    EXPECT_EQ(Picture::changed(a, b, 0, [](int, int) { return true; }), 0) << "the resting picture stays";
    long near = Picture::changed(b, c, 24, [](int x, int y) { return std::hypot(x - 150, y - 300) < 30; });
    EXPECT_GT(near, 100) << "the frame after the touch draws its dye";
}

TEST(Idle, AStillFluidWhoseDyeIsFadingGoesOnDrawingTheFade) {
    AppSandbox box;
    auto shot = [&](const char* name) { return box.path(name).string(); };
    std::string script = calmLook +
        "{\"t\": 8.0, \"screenshot\": \"" + shot("fade1.png") + "\"}\n"
        "{\"t\": 8.5, \"screenshot\": \"" + shot("fade2.png") + "\"}\n"
        "{\"t\": 8.6, \"quit\": true}\n";
    box.writeText("fade.jsonl", script);
    auto run = box.run({"--headless", "--size", "300x520", "--fixed-dt", "0.1", "--seed", "3", "--script",
                        box.path("fade.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(mark(run.output, "Fluid at rest").frame, -1) << "the dye is still visible and fading";
    auto a = Picture::load(box.path("fade1.png")), b = Picture::load(box.path("fade2.png"));
    ASSERT_TRUE(a.valid() && b.valid());
    EXPECT_GT(Picture::changed(a, b, 2, [](int, int) { return true; }), 1000) << "the fade goes on";
}
