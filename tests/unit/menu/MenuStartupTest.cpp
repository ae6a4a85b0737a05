// Start-up: the rating prompt and the panel fitted to the screen.
#include "MenuFixture.h"

#include "platform/gpu/Screen.h"
#include "platform/sys/LocalDateTime.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/RectTransform.h"

namespace {
using Json = nlohmann::ordered_json;
RectTransform& rect(GameObject* o) { return *o->getComponent<RectTransform>(); }
}  // namespace

TEST_F(MenuFixture, TheRatingPromptComesOnceFromFourAndAHalfDays) {
    start(documentWith(Json::object()));
    EXPECT_TRUE(store->hasKey("DateInitialized")) << "the first start stores the date";
    EXPECT_FALSE(menu->feedback->activeSelf());

    // Simulates a later start by moving the stored date back and running start again on the same
    // menu. 4.4 days are 380160 seconds and 4.6 are 397440, on either side of the 388800 that make
    // four and a half days. The prompt is hidden first, so an earlier showing cannot be mistaken
    // for a new one.
    auto startsAfter = [&](double days) {
        store->setString("DateInitialized", LocalDateTime::format(LocalDateTime::nowSeconds() - std::int64_t(days * 86400)));
        menu->feedback->setActive(false);
        menu->start();
        return menu->feedback->activeSelf();
    };
    EXPECT_FALSE(startsAfter(4.4));
    EXPECT_EQ(store->getInt("askedForRate"), 0);
    EXPECT_TRUE(startsAfter(4.6));
    EXPECT_EQ(store->getInt("askedForRate"), 1);
    // Nine days are well past the limit; the prompt stays away because the call before left
    // askedForRate at 1. The calls share one store, so their order matters.
    EXPECT_FALSE(startsAfter(9));
}

TEST_F(MenuFixture, AnUnreadableStartDateIsLoggedAndKept) {
    // Written before the start, so that the menu finds a date it cannot parse instead of storing a
    // fresh one.
    store->setString("DateInitialized", "the day we met");
    Log::Capture log;
    start(documentWith(Json::object()));
    EXPECT_TRUE(log.contains("While setting date there was a problem"));
    EXPECT_EQ(store->getString("DateInitialized"), "the day we met");
    EXPECT_FALSE(menu->feedback->activeSelf());
}

// In portrait the panel takes all the height below the buttons' row (144 units) down to the
// 12-unit margin above the safe area's bottom, its rows all of it below the title; in landscape
// the panel takes all of the window's height and its rows 80 % of that.
TEST_F(MenuFixture, ThePanelTakesTheHeightBelowTheButtonsInPortraitAndAllOfItInLandscape) {
    menu->gameObject().getComponent<Canvas>()->scaleFactor = 2;
    struct Case { int w, h, safeBottom; float panel, view, windowY; };
    // Heights are in units, half the pixels at scale 2. 1920 gives 960 - 144 - 12 = 804, and a
    // safe bottom of 1852 gives 926 - 156 = 770; the view is 66 less in both. In landscape 1080
    // gives 540, and 80 % of that is 432.
    const Case cases[] = {{1080, 1920, 1920, 804, 738, 144},
                          {1080, 1920, 1852, 770, 704, 144},  // a phone's home bar below
                          {1920, 1080, 1080, 540, 432, 0}};
    start(documentWith(Json::object()));
    for (const auto& c : cases) {
        Screen::setOverride(c.w, c.h);
        DisplayMetrics::setOverride(0, UiRect{0, 0, float(c.w), float(c.safeBottom)});
        menu->ResolutionChanged({float(c.w), float(c.h)});
        EXPECT_FLOAT_EQ(rect(menu->menuWindow).size.y, c.panel) << c.w;
        GameObject* window = menu->menuWindow->children().front();
        EXPECT_FLOAT_EQ(rect(window).size.y, c.panel);
        EXPECT_FLOAT_EQ(rect(window).position.y, c.windowY);
        EXPECT_FLOAT_EQ(rect(menu->scrollView).size.y, c.view);
        EXPECT_FLOAT_EQ(rect(menu->scrollView).position.y, 25);
    }
    // The override is static and would otherwise carry this safe area into later tests.
    DisplayMetrics::clearOverride();
}

TEST_F(MenuFixture, SideObjectsMoveByTheLeftInsetOnceWhateverTheRotations) {
    menu->gameObject().getComponent<Canvas>()->scaleFactor = 2;
    start(documentWith(Json::object()));
    std::vector<float> before;
    for (GameObject* side : menu->guiObjectsOnSide) before.push_back(rect(side).position.x);

    DisplayMetrics::setOverride(0, UiRect{60, 0, 1020, 1920});
    // Called twice on purpose: an inset of 60 pixels is 30 units at scale 2, and adding it to the
    // current position each time would give 60.
    menu->ResolutionChanged({});
    menu->ResolutionChanged({});
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(rect(menu->guiObjectsOnSide[i]).position.x, before[i] + 30) << i;

    // With the inset gone the objects must return to where they started, so the shift has to be
    // worked out from the original position.
    DisplayMetrics::setOverride(0);
    menu->ResolutionChanged({});
    for (size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(rect(menu->guiObjectsOnSide[i]).position.x, before[i]);
}
