// The menu panel and its dialogs fitted to windows from small phones to 4K desktops: laid out on
// the tree the app builds, nothing leaves the window or lies under the on-screen buttons.
#include "MenuFixture.h"

#include "platform/gpu/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace {
using Json = nlohmann::ordered_json;

// The reference points into the live component, so it shows whatever the latest layout wrote
// there. The object must have a RectTransform.
const UiRect& rectOf(const GameObject* o) { return o->getComponent<RectTransform>()->rect; }

// Each edge may stick out by half a pixel, which absorbs rounding from scaled units: against an
// outer left edge of 0, an inner x of -0.4 still passes and -0.6 fails.
bool inside(const UiRect& inner, const UiRect& outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack && inner.y + inner.height <= outer.y + outer.height + slack;
}
// The shared area must be more than half a pixel in both directions, so rectangles that merely
// touch along an edge do not count as overlapping.
bool overlaps(const UiRect& a, const UiRect& b) { return a.intersect(b).width > 0.5f && a.intersect(b).height > 0.5f; }

// Walks the tree below `object` and compares horizontal extents only, so rows that scroll above or
// below the panel do not fail. A destroyed or inactive child is skipped with its whole subtree;
// one without a RectTransform is not measured, but its children still are.
void everyRowControlInside(const GameObject& object, const UiRect& panel, const std::string& where) {
    for (const GameObject* child : object.children()) {
        if (child->destroyed() || !child->activeSelf()) continue;
        if (auto* t = child->getComponent<RectTransform>()) {
            UiRect r = t->rect;
            EXPECT_TRUE(r.x >= panel.x - 0.5f && r.x + r.width <= panel.x + panel.width + 0.5f)
                << where << ": " << child->name() << " spans " << r.x << ".." << r.x + r.width;
        }
        everyRowControlInside(*child, panel, where);
    }
}

// One row of each of several kinds (list, float, bool, colour, button), so that the width check
// meets differently built controls.
const Json rows = {{"Fluid",
                    {{"Resolution", {{"type", "list"}, {"all", {{{"name", "High"}, {"value", 1}}}}, {"current", {{"name", "High"}, {"value", 1}}}}},
                     {"Movement durability", {{"type", "float"}, {"from", 0}, {"to", 2}, {"current", 1}}},
                     {"Warp", {{"type", "bool"}, {"current", true}}}}},
                   {"Background",
                    {{"Color", {{"type", "color"}, {"current", "#102030"}}},
                     {"Load image", {{"type", "button"}}}}}};
}  // namespace

TEST_F(MenuFixture, ThePanelAndItsDialogsFitEveryWindowClearOfTheButtons) {
    struct Case { int w, h; float dpi; };
    // The 200x200 window counts as portrait below, because the tests there use `w <= h`. 568x320
    // is landscape but too narrow for the check that the picker stands beside the panel.
    const Case cases[] = {{320, 568, 0},    {568, 320, 0},    {540, 1170, 0},   {1280, 720, 0},
                          {1080, 2340, 440}, {3840, 2160, 160}, {2160, 3840, 160}, {640, 1136, 326},
                          {390, 844, 0},     {454, 960, 0},     {200, 200, 0},     {1920, 1080, 0}};
    start(documentWith(rows));
    menu->menuWindow->setActive(true);
    GameObject& canvas = menu->gameObject();
    GameObject* window = menu->menuWindow->findChild("Window");
    // All three dialogs are open together so that one layout per window places them all. Overlap
    // between the dialogs themselves is not checked.
    for (GameObject* dialog : {menu->colorPickerPanel, menu->feedback, menu->confirmPanel}) dialog->setActive(true);

    for (const auto& c : cases) {
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
        // The order matters: the overrides must be in place before ResolutionChanged fits the menu
        // to them, and the layout must follow it, because the rectangles read below are its
        // result.
        Screen::setOverride(c.w, c.h);
        DisplayMetrics::setOverride(c.dpi);
        menu->ResolutionChanged({float(c.w), float(c.h)});
        UiLayout::layout(canvas, float(c.w), float(c.h));
        const UiRect screen{0, 0, float(c.w), float(c.h)};
        const UiRect& panel = rectOf(window);

        EXPECT_TRUE(inside(panel, screen)) << where;
        EXPECT_TRUE(inside(rectOf(menu->scrollView), panel)) << where;
        everyRowControlInside(*menu->contentWrapper, panel, where);
        const GameObject* buttons[] = {made.menuButton, made.screenshotButton, made.recordButton};
        for (const GameObject* button : buttons) EXPECT_FALSE(overlaps(rectOf(button), panel)) << where << " " << button->name();
        if (c.w <= c.h) {
            // The left gap must equal the right one: in a window 320 wide, a panel at x 10 with
            // width 300 leaves 320 - 310 = 10 on the right.
            EXPECT_NEAR(panel.x, c.w - (panel.x + panel.width), 1.0f) << where << ": centred in portrait";
        }
        // The panel's own controls (title, Help, the scroll view) lie wholly inside it.
        for (const GameObject* child : window->children())
            if (child->activeSelf()) {
                EXPECT_TRUE(inside(rectOf(child), panel)) << where << " " << child->name();
            }
        if (c.w <= c.h) {
            // All the height there is below the buttons: from under Rec to a margin above the bottom.
            float ppu = canvas.getComponent<Canvas>()->pixelsPerUnit();
            // MenuLayout's values are in canvas units and the rectangles in pixels, hence the
            // factor: 100 units at 2 pixels per unit would be 200 pixels.
            EXPECT_NEAR(panel.y, MenuLayout::topStrip * ppu, 1.0f) << where;
            EXPECT_NEAR(panel.y + panel.height, c.h - MenuLayout::margin * ppu, 1.0f) << where;
        }

        for (GameObject* dialog : {menu->colorPickerPanel, menu->feedback, menu->confirmPanel}) {
            const UiRect& d = rectOf(dialog);
            EXPECT_TRUE(inside(d, screen)) << where << " " << dialog->name();
            for (const GameObject* button : buttons) EXPECT_FALSE(overlaps(rectOf(button), d)) << where << " " << dialog->name();
            for (const GameObject* child : dialog->children()) EXPECT_TRUE(inside(rectOf(child), d)) << where << " " << child->name();
        }
        // Applies to 1280x720, 1920x1080 and 3840x2160. 2160x3840 is wide enough but portrait, and
        // in the windows left out the picker may cover the panel.
        if (c.w >= 1280 && c.w > c.h) {
            EXPECT_FALSE(overlaps(rectOf(menu->colorPickerPanel), panel)) << where << ": beside the panel";
        }
    }
}

TEST_F(MenuFixture, ClosingTheMenuClosesTheColourPicker) {
    start(documentWith(rows));
    menu->menuWindow->setActive(true);
    ASSERT_TRUE(act("Background", "Color", "#FF0000"));  // opens the picker from the row, sets, closes it
    auto* picker = menu->colorPickerPanel->getComponent<PanelAnimator>();
    picker->show();
    menu->update();
    EXPECT_TRUE(picker->isShown()) << "open while the menu is";
    // Hiding the menu does not have to close the picker at once; the test expects that only after
    // the next update, which is why one runs before each check.
    menu->menuWindow->getComponent<PanelAnimator>()->hide();
    menu->update();
    EXPECT_FALSE(picker->isShown());
}
