// The menu's pop-ups as a user meets them, through real taps on the window: an open list and the
// colour picker own the touches on them, the picker lies inside its own panel and goes with the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "../AppRunner.h"
#include "support/StoredSettings.h"
#include "../Picture.h"

namespace {
std::string shotAt(const AppSandbox& box, double t, const std::string& name) {
    return "{\"t\": " + std::to_string(t) + ", \"screenshot\": \"" + box.path(name).string() + "\"}\n";
}

// Near-white pixels of the menu button's caption ("Menu", top left). The button's face lets a little
// of the fluid through, and the fluid goes on behind it (a rebuild carries it over), so its caption
// is what tells that the button is still shown.
long menuCaption(const Picture& p) {
    return p.region().part(16, 30, 64, 50).count([](auto px) { return px[0] > 180 && px[1] > 180 && px[2] > 180; });
}

// The built-in document with "Background" first and set to a colour, so that its colour row sits
// in the first screen of the menu; a low resolution keeps the run short.
void storeBackgroundFirst(const AppSandbox& box) {
    std::ifstream in(std::string(VORTELLE_SOURCE_DIR) + "/settings/data/settings.json");
    auto doc = nlohmann::ordered_json::parse(in);
    nlohmann::ordered_json sections;
    sections["Background"] = doc["sections"]["Background"];
    sections["Background"]["Type"]["current"] = {{"name", "Color"}, {"value", "Color"}};
    doc["sections"]["Fluid"]["Resolution"]["current"] = {{"name", "Low"}, {"value", 512}};
    for (auto& [name, section] : doc["sections"].items())
        if (name != "Background") sections[name] = section;
    doc["sections"] = sections;
    std::ofstream(box.dataDir() / "prefs.json") << nlohmann::json{{"settings", doc.dump()}}.dump();
}
}  // namespace

TEST(MenuPopups, ChoosingAListOptionOrClosingTheListTouchesNoFluid) {
    AppSandbox box;
    // 540 x 1170: "Complexity" lies at y 694; its list opens below it, over the rows beneath.
    std::string script = "{\"t\": 0.3, \"key\": \"Escape\"}\n" + shotAt(box, 0.6, "before.png") +
                         "{\"t\": 0.8, \"tap\": [\"Fluid\", \"Complexity\"]}\n"
                         "{\"t\": 1.1, \"tap\": [355, 840]}\n" +  // "Fairly high"
                         shotAt(box, 1.4, "chosen.png") +
                         "{\"t\": 1.5, \"tap\": [\"Fluid\", \"Complexity\"]}\n"
                         "{\"t\": 1.8, \"tap\": [20, 1110]}\n" +  // on the fluid beside the panel, off the list
                         shotAt(box, 2.1, "dismissed.png") + "{\"t\": 2.2, \"quit\": true}\n";
    box.writeText("list.jsonl", script);
    auto run = box.run({"--headless", "--size", "540x1170", "--fixed-dt", "0.016", "--seed", "5", "--script",
                        box.path("list.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto doc = StoredSettings::read(box);
    EXPECT_EQ(doc["sections"]["Fluid"]["Complexity"]["current"]["name"], "Fairly high");
    // A finger the fluid saw would have hidden the menu button.
    auto before = Picture::load(box.path("before.png"));
    ASSERT_GT(menuCaption(before), 20);
    EXPECT_GT(menuCaption(Picture::load(box.path("chosen.png"))), menuCaption(before) * 7 / 10) << "the choice";
    EXPECT_GT(menuCaption(Picture::load(box.path("dismissed.png"))), menuCaption(before) * 7 / 10)
        << "the tap that closed the list";
}

TEST(MenuPopups, TheColourPickerLiesInItsOwnPanelAndClosesWithTheMenu) {
    struct Case { const char* size; int left, top, width, height; };
    // The picker's panel: portrait, centred below the top buttons; landscape, beside the menu.
    const Case cases[] = {{"540x1170", 100, 441, 340, 420}, {"1280x720", 692, 150, 340, 420}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto shots = [&](bool openPicker) {
            AppSandbox box;
            storeBackgroundFirst(box);
            std::string script = "{\"t\": 0.3, \"key\": \"Escape\"}\n";
            if (openPicker)
                script += "{\"t\": 0.5, \"tap\": [\"Background\", \"Color\"]}\n";
            script += shotAt(box, 0.8, "open.png") + "{\"t\": 0.85, \"key\": \"Escape\"}\n" + shotAt(box, 1.15, "closed.png") +
                      "{\"t\": 1.2, \"quit\": true}\n";
            box.writeText("picker.jsonl", script);
            auto run = box.run({"--headless", "--size", c.size, "--fixed-dt", "0.016", "--seed", "5", "--script",
                                box.path("picker.jsonl").string()});
            EXPECT_EQ(run.exitCode, 0) << run.output;
            return std::make_pair(Picture::load(box.path("open.png")), Picture::load(box.path("closed.png")));
        };
        auto [withPicker, closedAfter] = shots(true);
        auto [without, closedWithout] = shots(false);
        ASSERT_TRUE(withPicker.valid() && without.valid());
        auto inPanel = [&](int x, int y) {
            return x >= c.left - 2 && x < c.left + c.width + 2 && y >= c.top - 2 && y < c.top + c.height + 2;
        };
        long outside = Picture::changed(withPicker, without, 6, [&](int x, int y) { return !inPanel(x, y); });
        long inside = Picture::changed(withPicker, without, 6, inPanel);
        EXPECT_LT(outside, 50) << "nothing of the picker outside its panel";
        EXPECT_GT(inside, long(c.width) * c.height * 3 / 4) << "the opaque panel where it is expected";
        EXPECT_LT(Picture::changed(closedAfter, closedWithout, 6, [](int, int) { return true; }), 50)
            << "Esc closed the picker with the menu";
    }
}

TEST(MenuPopups, TheColourPickerFollowsADragOnTheTriangleAndTheRingAndTheMenuBehindStaysPut) {
    AppSandbox box;
    storeBackgroundFirst(box);
    // 540 x 1170 at ten frames a second, a few frames per stroke. The picker's wheel is 300 across
    // around (270, 611): hue 0 (red) to the right, a quarter turn (yellow-green) straight down; the
    // triangle's dark corner up left. Both drags move mostly downwards, as a menu scroll would.
    std::string script = "{\"t\": 0.3, \"key\": \"Escape\"}\n" + shotAt(box, 0.6, "before.png") +
                         "{\"t\": 0.7, \"tap\": [\"Background\", \"Color\"]}\n";
    double t = 1.2;
    auto stroke = [&](const std::vector<std::pair<int, int>>& points) {
        for (size_t i = 0; i < points.size(); ++i, t += 0.1)
            script += "{\"t\": " + std::to_string(t) + ", \"touch\": \"" + (i ? "move" : "down") + "\", \"id\": 0, \"x\": " +
                      std::to_string(points[i].first) + ", \"y\": " + std::to_string(points[i].second) + "}\n";
        script += "{\"t\": " + std::to_string(t) + ", \"touch\": \"up\", \"id\": 0}\n";
        t += 0.3;
    };
    stroke({{225, 530}, {260, 560}, {320, 595}, {360, 611}});  // triangle: from near black to near red
    std::vector<std::pair<int, int>> ring;
    for (int i = 0; i <= 6; ++i) {
        double a = i / 6.0 * 1.5707963;
        ring.push_back({int(std::lround(270 + 138 * std::cos(a))), int(std::lround(611 + 138 * std::sin(a)))});
    }
    stroke(ring);
    script += "{\"t\": " + std::to_string(t) + ", \"tap\": [270, 813]}\n" +  // "Done"
              shotAt(box, t + 0.4, "done.png") + "{\"t\": " + std::to_string(t + 0.5) + ", \"quit\": true}\n";
    box.writeText("drag.jsonl", script);
    auto run = box.run({"--headless", "--size", "540x1170", "--fixed-dt", "0.1", "--seed", "5", "--script",
                        box.path("drag.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto doc = StoredSettings::read(box);
    std::string chosen = doc["sections"]["Background"]["Color"]["current"];
    ASSERT_EQ(chosen.size(), 7u);
    int r = std::stoi(chosen.substr(1, 2), nullptr, 16), g = std::stoi(chosen.substr(3, 2), nullptr, 16),
        b = std::stoi(chosen.substr(5, 2), nullptr, 16);
    // Bright (the triangle followed to its coloured corner) and yellow-green (the ring followed).
    EXPECT_GT(g, 180) << chosen;
    EXPECT_GT(g, r + 40) << chosen;
    EXPECT_GT(r, b + 40) << chosen;
    // The rows' captions are where they were: the menu did not scroll beneath the picker.
    auto before = Picture::load(box.path("before.png")), done = Picture::load(box.path("done.png"));
    ASSERT_TRUE(before.valid() && done.valid());
    EXPECT_LT(Picture::changed(before, done, 100, [](int x, int y) { return x > 60 && x < 230 && y > 360 && y < 870; }), 40);
}

TEST(MenuPopups, EscWithAListOpenClosesTheListOnlyAndThenTheMenu) {
    AppSandbox box;
    // 540 x 1170: the "Complexity" list opens by its row; the captions sit left in the panel.
    std::string script = "{\"t\": 0.3, \"key\": \"Escape\"}\n" + shotAt(box, 0.6, "menu.png") +
                         "{\"t\": 0.8, \"tap\": [\"Fluid\", \"Complexity\"]}\n" + shotAt(box, 1.1, "list.png") +
                         "{\"t\": 1.2, \"key\": \"Escape\"}\n" + shotAt(box, 1.5, "first.png") +
                         "{\"t\": 1.6, \"key\": \"Escape\"}\n" + shotAt(box, 2.0, "second.png") + "{\"t\": 2.1, \"quit\": true}\n";
    box.writeText("esc.jsonl", script);
    auto run = box.run({"--headless", "--size", "540x1170", "--fixed-dt", "0.1", "--seed", "5", "--script",
                        box.path("esc.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto menu = Picture::load(box.path("menu.png")), list = Picture::load(box.path("list.png")),
         first = Picture::load(box.path("first.png")), second = Picture::load(box.path("second.png"));
    ASSERT_TRUE(menu.valid() && list.valid() && first.valid() && second.valid());
    auto captions = [](int x, int y) { return x > 60 && x < 230 && y > 360 && y < 870; };
    auto beside = [&](int x, int y) { return !captions(x, y); };  // the list opens beside the captions
    EXPECT_GT(Picture::changed(list, first, 100, beside), 3000) << "the first Esc closed the list";
    EXPECT_LT(Picture::changed(menu, first, 100, captions), 40) << "and left the menu open";
    EXPECT_GT(Picture::changed(menu, second, 100, captions), 3000) << "the second Esc closed the menu";
}
