// The menu's pop-ups as a user meets them, through real taps on the window: an open list and the
// colour picker own the touches on them, the picker lies inside its own panel and goes with the menu.
#include <gtest/gtest.h>

#include <fstream>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
std::string shotAt(const AppSandbox& box, double t, const std::string& name) {
    return "{\"t\": " + std::to_string(t) + ", \"screenshot\": \"" + box.path(name).string() + "\"}\n";
}

// Mean difference over a patch inside the menu button (top left), clear of its caption and corners.
double menuButtonChange(const Picture& a, const Picture& b) {
    double sum = 0;
    for (int y = 18; y < 26; ++y)
        for (int x = 16; x < 28; ++x) sum += Picture::difference(a, b, x, y);
    return sum / 96;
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
    auto doc = nlohmann::json::parse(box.prefs()["settings"].get<std::string>());
    EXPECT_EQ(doc["sections"]["Fluid"]["Complexity"]["current"]["name"], "Fairly high");
    // A finger the fluid saw would have hidden the menu button.
    auto before = Picture::load(box.path("before.png"));
    EXPECT_LT(menuButtonChange(before, Picture::load(box.path("chosen.png"))), 10) << "the choice";
    EXPECT_LT(menuButtonChange(before, Picture::load(box.path("dismissed.png"))), 10) << "the tap that closed the list";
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
