// What the settings announce, and who hears it: the order of hearing, subscribers that go before
// or during an announcement, and what loading announces, in which order, after which saves.
#include "tests/unit/settings/SettingsFixture.h"

#include <optional>
#include <vector>

#include "input/TouchAutoPilot.h"
#include "settings/SettingsEvents.h"

namespace {
using Kind = SettingsChange::Kind;
using Order = SettingsEvents::Order;

class SettingsEventsTest : public SettingsFixture {
protected:
    void announce(Kind kind) { SettingsEvents::announce({kind, settings}); }
};

TEST_F(SettingsEventsTest, SubscribersHearByOrderThenBySubscribing) {
    std::vector<std::string> heard;
    auto hear = [&](const char* who) { return [&heard, who](const SettingsChange&) { heard.push_back(who); }; };
    auto menu = SettingsEvents::subscribe(Order::menu, hear("menu"));
    auto pilot = SettingsEvents::subscribe(Order::components, hear("pilot"));
    auto sim = SettingsEvents::subscribe(Order::simulation, hear("sim"));
    auto music = SettingsEvents::subscribe(Order::components, hear("music"));
    announce(Kind::document);
    EXPECT_EQ(heard, (std::vector<std::string>{"sim", "pilot", "music", "menu"}));
}

// A destroyed component is never called: not when it went before the announcement, not when an
// earlier subscriber destroyed it during the announcement; one made during it hears the next.
TEST_F(SettingsEventsTest, AGoneSubscriberIsNeverCalled) {
    int early = 0, late = 0, added = 0, moved = 0;
    std::optional<SettingsEvents::Subscription> lateOne, addedOne;
    auto gone = std::make_optional(SettingsEvents::subscribe(Order::simulation, [&](const SettingsChange&) { ++early; }));
    auto first = SettingsEvents::subscribe(Order::simulation, [&](const SettingsChange&) {
        lateOne.reset();  // as a rebuild that destroys a later subscriber
        if (!addedOne) addedOne = SettingsEvents::subscribe(Order::menu, [&](const SettingsChange&) { ++added; });
    });
    lateOne = SettingsEvents::subscribe(Order::menu, [&](const SettingsChange&) { ++late; });
    SettingsEvents::Subscription source = SettingsEvents::subscribe(Order::menu, [&](const SettingsChange&) { ++moved; });
    SettingsEvents::Subscription target = std::move(source);
    gone.reset();

    announce(Kind::value);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(moved, 1) << "a moved subscription still hears, once";
    announce(Kind::value);
    EXPECT_EQ(added, 1);
    target.cancel();
    announce(Kind::value);
    EXPECT_EQ(moved, 2);
}

// The same through a real component: an autopilot gone with its object is not called (the
// sanitized run sees any call into freed memory); one still there takes the values.
TEST_F(SettingsEventsTest, AnAutopilotGoneWithItsObjectIsNotCalled) {
    settings.awake();
    GameObject& spare = scene->createObject("Spare");
    spare.addComponent<TouchAutoPilot>();
    auto& kept = scene->createObject("Main Camera").addComponent<TouchAutoPilot>();
    scene->destroy(&spare);
    scene->removeDestroyed();
    (*settings.settingsObj)["sections"]["Autopilot"]["Speed"]["current"] = 0.9;
    settings.refreshAutopilot();
    EXPECT_FLOAT_EQ(kept.speed, 0.9f);
}

// A handler that throws stops the announcement there, as the effect's own exception stopped the
// save before; the channel stays whole for the next one.
TEST_F(SettingsEventsTest, AThrowingSubscriberLeavesTheChannelWhole) {
    int after = 0;
    std::optional<SettingsEvents::Subscription> thrower =
        SettingsEvents::subscribe(Order::simulation, [](const SettingsChange&) { throw std::runtime_error("boom"); });
    auto later = SettingsEvents::subscribe(Order::menu, [&](const SettingsChange&) { ++after; });
    EXPECT_THROW(announce(Kind::document), std::runtime_error);
    EXPECT_EQ(after, 0);
    thrower.reset();
    announce(Kind::document);
    EXPECT_EQ(after, 1);
}

// Loading announces the merge of new sections once it is stored, then the migrations' save, then
// the autopilot's values, in that order; each after the frame rate was applied.
TEST_F(SettingsEventsTest, LoadingAnnouncesTheMergeTheSaveAndTheAutopilot) {
    Json reference = builtIn("settings");
    Json older = builtIn("settingsAndroid");
    older["sections"].erase("Autopilot");  // an older document: the merge brings it back
    store->setString("settings", older.dump());
    shadowResource("settings", reference.dump());
    struct Heard { Kind kind; bool storedAutopilot; int frameRate; };
    std::vector<Heard> heard;
    auto recorder = SettingsEvents::subscribe(Order::menu, [&](const SettingsChange& change) {
        EXPECT_EQ(&change.source, &settings);
        heard.push_back({change.kind, stored()["sections"].contains("Autopilot"), host->targetFrameRate()});
    });
    host->setTargetFrameRate(1);
    settings.awake();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, Kind::sectionsAdded);
    EXPECT_TRUE(heard[0].storedAutopilot) << "announced after it was stored";
    EXPECT_EQ(heard[0].frameRate, settings.listValueInt("Others", "FPS"));
    EXPECT_EQ(heard[1].kind, Kind::document);
    EXPECT_EQ(heard[2].kind, Kind::autopilot);
}

// A value saved from the menu says which it was; a save of anything else says the document.
TEST_F(SettingsEventsTest, AValueSaveNamesTheValue) {
    settings.awake();
    std::vector<std::string> heard;
    auto recorder = SettingsEvents::subscribe(Order::menu, [&](const SettingsChange& change) {
        heard.push_back(std::to_string(int(change.kind)) + ":" + std::string(change.section) + "/" +
                        std::string(change.name) + (change.saved() ? " saved" : ""));
    });
    settings.saveValue("Fluid", "Speed", true);
    settings.saveValue("Bloom", "Enabled");
    settings.saveSettings();
    const auto value = std::to_string(int(Kind::value)), document = std::to_string(int(Kind::document));
    EXPECT_EQ(heard, (std::vector<std::string>{value + ":Fluid/Speed saved", value + ":Bloom/Enabled saved",
                                               document + ":/ saved"}));
}
}  // namespace
