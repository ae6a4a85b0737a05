// The tutorial as a new user meets it: on the first start with an empty data folder, page by page
// with a tap on each card, never again by itself, and again from the menu's "Help".
#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
// The script's lines, then a screenshot at `shotAt` and the end.
Picture runScript(const AppSandbox& box, const std::string& name, const std::string& body, double shotAt) {
    std::string shot = box.path(name + ".png").string();
    box.writeText(name + ".jsonl", body + "{\"t\": " + std::to_string(shotAt) + ", \"screenshot\": \"" + shot +
                                       "\"}\n{\"t\": " + std::to_string(shotAt + 0.05) + ", \"quit\": true}\n");
    AppRun run = box.run({"--headless", "--size", "270x480", "--fixed-dt", "0.02", "--seed", "3", "--script",
                          box.path(name + ".jsonl").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Picture::load(shot);
}

// Where the card lies, in the middle of the window.
long cardChanges(const Picture& a, const Picture& b) {
    return Picture::changed(a, b, 24, [](int x, int y) { return x > 20 && x < 250 && y > 180 && y < 300; });
}

std::string taps(std::initializer_list<double> times, int x, int y) {
    std::string s;
    for (double t : times) s += "{\"t\": " + std::to_string(t) + ", \"tap\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}\n";
    return s;
}
}  // namespace

TEST(Tutorial, TheFirstStartShowsItOnceAndFiveTapsOnTheCardsDismissIt) {
    AppSandbox first(FirstStart::fresh), seen;
    Picture shown = runScript(first, "shown", "", 2.6);
    EXPECT_EQ(first.prefs()["tutorialShown"], 1);
    Picture plain = runScript(seen, "plain", "", 2.6);
    ASSERT_TRUE(shown.valid() && plain.valid());
    EXPECT_GT(cardChanges(plain, shown), 3000) << "the first page covers the middle";

    Picture again = runScript(first, "again", "", 2.6);
    EXPECT_LT(cardChanges(plain, again), 50) << "the second start shows no tutorial";

    AppSandbox tapped(FirstStart::fresh);
    Picture done = runScript(tapped, "done", taps({0.6, 1.0, 1.4, 1.8, 2.2}, 135, 240), 2.6);
    EXPECT_LT(cardChanges(plain, done), 50) << "one tap per page, and the taps stirred nothing";
}

TEST(Tutorial, TheMenusHelpShowsTheFirstPageAndClosesTheMenu) {
    AppSandbox box, first(FirstStart::fresh);
    Picture fromMenu = runScript(box, "help", "{\"t\": 0.2, \"key\": \"Escape\"}\n" + taps({0.5}, 147, 163), 1.2);
    Picture shown = runScript(first, "shown", "", 1.2);
    Picture plain = runScript(box, "plain", "", 1.2);
    ASSERT_TRUE(fromMenu.valid() && shown.valid() && plain.valid());
    EXPECT_GT(cardChanges(plain, fromMenu), 3000) << "a card is up";
    // The same first page, with the menu gone from beside it.
    EXPECT_LT(Picture::changed(shown, fromMenu, 40, [](int x, int y) { return x > 20 && x < 250 && y > 200 && y < 280; }),
              800);
}
