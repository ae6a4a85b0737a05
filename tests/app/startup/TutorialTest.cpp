// The tutorial as a new user meets it: at the first start with an empty data folder, page by page
// with a tap on each card, by itself again only until it was seen, ended by the menu, and again from
// the menu's "Help".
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

TEST(Tutorial, ItComesBackAtEveryStartUntilTappedThroughAndFiveTapsOnTheCardsDismissIt) {
    AppSandbox first(FirstStart::fresh), seen;
    Picture shown = runScript(first, "shown", "", 2.6);
    EXPECT_FALSE(first.prefs().contains("tutorialShown")) << "shown is not seen";
    Picture plain = runScript(seen, "plain", "", 2.6);
    ASSERT_TRUE(shown.valid() && plain.valid());
    EXPECT_GT(cardChanges(plain, shown), 3000) << "the first page covers the middle";
    Picture again = runScript(first, "again", "", 2.6);
    EXPECT_GT(cardChanges(plain, again), 3000) << "a start that ended before any tap shows it again";

    Picture done = runScript(first, "done", taps({0.6, 1.0, 1.4, 1.8, 2.2}, 135, 240), 2.6);
    EXPECT_LT(cardChanges(plain, done), 50) << "one tap per page, and the taps stirred nothing";
    EXPECT_EQ(first.prefs()["tutorialShown"], 1);
    Picture later = runScript(first, "later", "", 2.6);
    EXPECT_LT(cardChanges(plain, later), 50) << "tapped through, it does not come back by itself";
}

TEST(Tutorial, OpeningTheMenuOverACardEndsTheTutorial) {
    // A tap on "Menu" at the top left while the second card is up: the menu opens alone, with no
    // card above or beneath it (as after a start with the tutorial seen, where the same tap opens
    // it over the same fluid), and the tutorial counts as seen. A frame every tenth of a second.
    AppSandbox fresh(FirstStart::fresh), seen;
    auto shot = [&](const AppSandbox& box, const std::string& script) {
        std::string path = box.path("menu.png").string();
        box.writeText("menu.jsonl", script + "{\"t\": 2.0, \"screenshot\": \"" + path + "\"}\n{\"t\": 2.1, \"quit\": true}\n");
        AppRun run = box.run({"--headless", "--size", "270x480", "--fixed-dt", "0.1", "--seed", "3", "--script",
                              box.path("menu.jsonl").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return Picture::load(path);
    };
    Picture overCard = shot(fresh, taps({0.6}, 135, 240) + taps({1.0}, 25, 25)), alone = shot(seen, taps({1.0}, 25, 25));
    ASSERT_TRUE(overCard.valid() && alone.valid());
    EXPECT_LT(Picture::changed(overCard, alone, 40, [](int, int) { return true; }), 300) << "the same menu, no card";
    EXPECT_EQ(fresh.prefs()["tutorialShown"], 1);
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
