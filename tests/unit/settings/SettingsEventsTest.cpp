// What the settings announce, and who hears it: the order of hearing, subscribers that go before
// or during an announcement, and what loading announces, in which order, after which saves.
#include "tests/unit/settings/SettingsFixture.h"

#include <optional>
#include <vector>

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

}  // namespace
