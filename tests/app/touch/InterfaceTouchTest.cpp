// Fingers on the interface, through the real event path: scripted touches become SDL events that
// the app hands to the interface and the touch facility as it does with a real screen.
#include <gtest/gtest.h>

#include <sstream>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
constexpr int width = 270, height = 480;

std::string touch(double t, const char* phase, int id, int x = 0, int y = 0) {
    std::ostringstream s;
    s << "{\"t\": " << t << ", \"touch\": \"" << phase << "\", \"id\": " << id;
    if (std::string(phase) != "up") s << ", \"x\": " << x << ", \"y\": " << y;
    s << "}\n";
    return s.str();
}

// Finger 1 stirs along the bottom of the window from 0.2 s to 0.6 s, still down at the end.
std::string stir() {
    std::string s = touch(0.2, "down", 1, 40, 430);
    for (int i = 1; i <= 20; ++i) s += touch(0.2 + i * 0.02, "move", 1, 40 + i * 9, 430 - (i % 2) * 12);
    return s;
}

Picture runScript(const AppSandbox& box, const std::string& name, const std::string& body, double shotAt) {
    std::ostringstream s;
    s << body << "{\"t\": " << shotAt << ", \"screenshot\": \"" << box.path(name + ".png").string() << "\"}\n"
      << "{\"t\": " << shotAt + 0.05 << ", \"quit\": true}\n";
    box.writeText(name + ".jsonl", s.str());
    AppRun run = box.run({"--headless", "--size", std::to_string(width) + "x" + std::to_string(height), "--fixed-dt",
                          "0.02", "--seed", "3", "--script", box.path(name + ".jsonl").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Picture::load(box.path(name + ".png"));
}

// Pixels of the menu button's square (top left) that differ from the reference picture.
long menuButtonChanges(const Picture& reference, const Picture& shot) {
    return Picture::changed(reference, shot, 24, [](int x, int y) { return x >= 14 && x < 66 && y >= 14 && y < 66; });
}
constexpr long buttonArea = 52 * 52;
}  // namespace

TEST(InterfaceTouch, AFingerHeldOnAButtonKeepsTheMenuButtonWhileAnotherStirs) {
    AppSandbox box;
    Picture untouched = runScript(box, "untouched", "", 0.6);
    Picture stirOnly = runScript(box, "stir", stir(), 0.6);
    // Finger 0 rests on the screenshot button (top right) and never lifts, so it never clicks.
    Picture held = runScript(box, "held", touch(0.1, "down", 0, 226, 40) + stir(), 0.6);
    ASSERT_TRUE(untouched.valid() && stirOnly.valid() && held.valid());
    EXPECT_GT(menuButtonChanges(untouched, stirOnly), buttonArea / 2) << "a finger on the fluid hides the button";
    EXPECT_LT(menuButtonChanges(untouched, held), buttonArea / 20) << "a finger over the interface keeps it";
    // The held finger stirs nothing: the fluid under and around the screenshot button is as in the run without it.
    EXPECT_LT(Picture::changed(stirOnly, held, 24, [](int x, int y) { return x > 180 && y > 80 && y < 200; }), 50);
}

TEST(InterfaceTouch, WithTapMenuTheOpenMenuKeepsItsButtonAndATapBesideThePanelClosesIt) {
    AppSandbox box;
    Picture untouched = runScript(box, "untouched", "", 0.6);
    // "Tap menu" on: a double tap hides the button, the next shows it for 2.5 s, a tap on it opens
    // the menu; 2.6 s after that the button is still there.
    const std::string opened = "{\"t\": 0.1, \"menu\": [\"Others\", \"Tap menu\"], \"set\": true}\n"
                               "{\"t\": 0.3, \"tap\": [135, 420]}\n{\"t\": 0.36, \"tap\": [135, 420]}\n"
                               "{\"t\": 0.7, \"tap\": [135, 420]}\n{\"t\": 0.76, \"tap\": [135, 420]}\n"
                               "{\"t\": 1.0, \"tap\": [40, 40]}\n";
    const std::string openShot = "{\"t\": 3.6, \"screenshot\": \"" + box.path("open.png").string() + "\"}\n";
    // Then a tap beside the panel (between the top buttons) closes it.
    Picture beside = runScript(box, "beside", opened + openShot + "{\"t\": 3.7, \"tap\": [135, 100]}\n", 4.2);
    Picture open = Picture::load(box.path("open.png"));
    ASSERT_TRUE(untouched.valid() && open.valid() && beside.valid());
    EXPECT_LT(menuButtonChanges(untouched, open), buttonArea / 20) << "the button stays while the menu is open";
    auto panelArea = [](int x, int y) { return x > 100 && x < 260 && y > 150 && y < 340; };
    EXPECT_GT(Picture::changed(open, beside, 24, panelArea), 2000) << "the panel is gone";
}
