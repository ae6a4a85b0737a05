// The menu and the autopilot follow what the settings announce: a preset's sections rebuild the
// rows once and reconfigure the autopilot; presets another writer stored rebuild the rows once.
#include "MenuFixture.h"

#include <algorithm>

#include "input/TouchAutoPilot.h"
#include "settings/SettingsEvents.h"

namespace {
using Json = nlohmann::ordered_json;
using Kind = SettingsChange::Kind;

Json toggle(bool on) { return {{"type", "bool"}, {"current", on}}; }

class MenuAnnouncements : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        pilot = &camera->addComponent<TouchAutoPilot>();
    }
    // Every row the rebuilds since the last end of frame threw away; one rebuild throws away
    // exactly the rows that were there.
    size_t rowsThrownAway() const {
        size_t n = 0;
        for (GameObject* r : menu->contentWrapper->children()) n += r->destroyed();
        return n;
    }

    TouchAutoPilot* pilot = nullptr;
    std::vector<Kind> heard;
    // Subscribed after the menu, so it hears after the menu rebuilt.
    SettingsEvents::Subscription recorder =
        SettingsEvents::subscribe(SettingsEvents::Order::menu, [this](const SettingsChange& change) {
            if (&change.source == settings) heard.push_back(change.kind);
        });
};

TEST_F(MenuAnnouncements, LoadingAPresetAnnouncesTheSectionsOnceAndTheMenuRebuildsOnce) {
    Json doc0 = documentWith({{"Fluid", {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.5}}}}},
                              {"Autopilot", {{"Enabled", toggle(false)}}}});
    Json& b = doc0["Presets"]["Choose ..."]["all"][1]["value"];
    b["Autopilot"] = {{"Enabled", toggle(true)},
                      {"Fingers", {{"type", "list"}, {"all", {{{"name", "3"}, {"value", 3}}}}, {"current", {{"name", "3"}, {"value", 3}}}}},
                      {"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.7}}}};
    start(doc0);
    ASSERT_TRUE(act("Presets", "Choose ...", "B"));
    endFrame();
    const size_t rowsBefore = menu->contentWrapper->children().size();
    heard.clear();

    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    // The rebuilt colour row reports its colour as it is set, which saves that one value again.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), Kind::sectionsReplaced);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Kind::sectionsReplaced), 1);
    EXPECT_EQ(rowsThrownAway(), rowsBefore) << "one rebuild";
    EXPECT_TRUE(pilot->enabled);
    EXPECT_EQ(pilot->fingers.size(), 3u);
    EXPECT_FLOAT_EQ(pilot->speed, 0.7f);
    EXPECT_EQ(stored()["sections"], doc()["sections"]) << "stored before it was announced";
    EXPECT_NE(row("Fluid", "Speed"), nullptr);
}

TEST_F(MenuAnnouncements, PresetsAnotherWriterStoredAnnounceOneReloadAndOneRebuild) {
    start(documentWith({{"Fluid", {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.5}}}}}}));
    settings->saveSettings();
    store->flush();
    endFrame();
    const size_t rowsBefore = menu->contentWrapper->children().size();
    heard.clear();
    {
        PreferenceStore other(folder / "data");
        Json theirs = stored();
        theirs["Presets"]["Choose ..."]["all"].push_back({{"name", "Theirs"}, {"value", theirs["sections"]}});
        other.setString("settings", theirs.dump());
        other.flush();
    }
    store->setInt("nudge", 1);  // this writer's next write meets the other's text
    store->flush();

    settings->update();
    settings->update();  // nothing new the second time
    EXPECT_EQ(heard, std::vector<Kind>{Kind::reloaded});
    EXPECT_EQ(rowsThrownAway(), rowsBefore) << "one rebuild";
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["all"].back()["name"], "Theirs");
}
}  // namespace
