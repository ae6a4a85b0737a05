/*
 * Exercises the interface tree without a window: tests build objects under a canvas, drive
 * controls through their methods and compare the resulting state, events and rectangles. A fixture
 * fixes the screen size and density, and a second one adds a scrolling list on top of it. Time
 * passes only when a test runs frames or hands a time step to the scroll view, so fades, starts
 * and deferred removals happen at known points. Rectangles are results of a layout pass, which
 * tests trigger with a hit test or directly; after a change they must do so again before reading
 * positions.
 */
#include <gtest/gtest.h>

#include "platform/gpu/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiProbe.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/VerticalLayout.h"
#include "support/CanvasHost.h"

namespace {

// A host with one activated scene and a canvas of 1 pixel per unit over a 400 x 800 screen.
struct UiFixture : ::testing::Test, CanvasHost {
    // The overrides are global state shared with other tests, which is why TearDown clears both of
    // them.
    void SetUp() override {
        Screen::setOverride(400, 800);
        DisplayMetrics::setOverride(0);
        scene.activate();
    }
    void TearDown() override {
        Screen::clearOverride();
        DisplayMetrics::clearOverride();
    }
    // A slider row template: "ParamName" label, "ParamValue" label, "Slider".
    GameObject& sliderRow(GameObject* parent) {
        // A null parent puts the row directly under the canvas, which the path lookups starting at
        // the canvas depend on.
        GameObject& row = make("SliderRow", parent, {0, 0}, {0, 48});
        make("ParamName", &row, {0, 0}, {100, 48}).addComponent<Label>().text = "Speed";
        make("ParamValue", &row, {100, 0}, {50, 48}).addComponent<Label>();
        make("Slider", &row, {150, 0}, {200, 48}).addComponent<Slider>();
        return row;
    }
};

TEST_F(UiFixture, ChildrenAreFoundByNameAndPath) {
    GameObject& row = sliderRow(nullptr);
    EXPECT_EQ(UiTree::find(canvas, "SliderRow/Slider"), row.findChild("Slider"));
    EXPECT_NE(row.findChild("ParamName")->getComponent<Label>(), nullptr);
    EXPECT_EQ(UiTree::find(canvas, "SliderRow/Missing"), nullptr);
    // An empty path finds nothing; it does not mean the starting object itself.
    EXPECT_EQ(UiTree::find(canvas, ""), nullptr);
    // The host's lookup takes a bare name and reaches nested objects, here a child of the row.
    EXPECT_EQ(host.find("ParamValue"), row.findChild("ParamValue"));
}

TEST_F(UiFixture, CloneIsADeepIndependentCopyThatStartsOnItsOwn) {
    GameObject& content = make("Content", nullptr, {0, 0}, {0, 0});
    GameObject& tmpl = sliderRow(nullptr);
    // An inactive child and a changed slider value show that a clone carries over current state,
    // not just the structure with default values.
    tmpl.findChild("ParamValue")->setActive(false);
    tmpl.findChild("Slider")->getComponent<Slider>()->setValueWithoutNotify(0.25f);

    GameObject& copy = UiTree::clone(tmpl, &content);
    ASSERT_EQ(copy.parent(), &content);
    EXPECT_EQ(copy.name(), "SliderRow");
    ASSERT_EQ(copy.children().size(), 3u);
    EXPECT_FALSE(copy.findChild("ParamValue")->activeSelf());
    auto* slider = copy.findChild("Slider")->getComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(copy.findChild("ParamName")->getComponent<Label>()->text, "Speed");

    // Changing the copy leaves the template alone.
    copy.findChild("ParamName")->getComponent<Label>()->text = "Size";
    EXPECT_EQ(tmpl.findChild("ParamName")->getComponent<Label>()->text, "Speed");
    // Finds the object in the copy that sits where the given one sits in the template. An object
    // from outside the template, such as content, has no match and gives null.
    EXPECT_EQ(UiTree::counterpart(tmpl, *tmpl.findChild("Slider"), copy), copy.findChild("Slider"));
    EXPECT_EQ(UiTree::counterpart(tmpl, content, copy), nullptr);
}

// A component that counts its start, as the menu's row widgets subscribe in start.
struct StartCounter : Component {
    // Points at the test's own variable, so the count outlives the component.
    int* starts;
    explicit StartCounter(int* s) : starts(s) {}
    void start() override { ++*starts; }
    // The copy constructor copies the pointer, so the original and its clones count into the same
    // integer.
    std::unique_ptr<Component> clone() const override { return std::make_unique<StartCounter>(*this); }
};

TEST_F(UiFixture, ClonedComponentsGetTheirOwnStart) {
    int starts = 0;
    GameObject& tmpl = make("Row", nullptr, {0, 0}, {0, 48});
    tmpl.addComponent<StartCounter>(&starts);
    host.runFrame();
    // Fixes the baseline: the template has started once. A total of 2 after the next frame then
    // means the clone started once and the template did not start again.
    ASSERT_EQ(starts, 1);
    UiTree::clone(tmpl, &canvas);
    host.runFrame();
    EXPECT_EQ(starts, 2);
}

TEST_F(UiFixture, RemovalTakesEffectAtTheEndOfTheFrame) {
    GameObject& content = make("Content", nullptr, {0, 0}, {0, 0});
    GameObject& tmpl = sliderRow(nullptr);
    // Two rebuilds in one frame, the second from inside a control's event.
    UiTree::clone(tmpl, &content).setName("first");
    GameObject& old = *content.findChild("first");
    auto* oldSlider = old.findChild("Slider")->getComponent<Slider>();
    // The handler removes the very row whose slider is calling it. Freeing the row immediately
    // would destroy the slider and this running function with it, so destruction has to wait.
    oldSlider->onValueChanged = [&](float) {
        UiTree::removeChildren(content);
        UiTree::clone(tmpl, &content).setName("second");
    };
    oldSlider->setValue(0.5f);
    EXPECT_EQ(content.findChild("first"), nullptr);  // gone from lookups at once
    EXPECT_TRUE(old.destroyed());
    EXPECT_FLOAT_EQ(oldSlider->value(), 0.5f);  // but still alive for the handler's own row
    // Removes "second" within the same frame, before any removal has been completed, so that only
    // "third" may remain.
    UiTree::removeChildren(content);
    UiTree::clone(tmpl, &content).setName("third");
    // Completes the pending removals; the references to the old row and its slider must not be
    // used after this.
    host.runFrame();
    ASSERT_EQ(content.children().size(), 1u);
    EXPECT_EQ(content.children()[0]->name(), "third");
}

TEST_F(UiFixture, ValuesSetWithAndWithoutEvents) {
    GameObject& o = make("Controls", nullptr, {0, 0}, {10, 10});
    auto& slider = o.addComponent<Slider>();
    auto& toggle = o.addComponent<Toggle>();
    auto& dropdown = o.addComponent<Dropdown>();
    auto& field = o.addComponent<TextField>();
    auto& picker = o.addComponent<ColorPicker>();
    auto& button = o.addComponent<Button>();
    std::vector<std::string> events;
    slider.onValueChanged = [&](float v) { events.push_back("slider " + std::to_string(v)); };
    toggle.onValueChanged = [&](bool on) { events.push_back(on ? "on" : "off"); };
    dropdown.onValueChanged = [&](int i) { events.push_back("list " + std::to_string(i)); };
    field.onValueChanged = [&](const std::string& t) { events.push_back("text " + t); };
    field.onEndEdit = [&](const std::string& t) { events.push_back("end " + t); };
    picker.onColorChanged = [&](Color c) { events.push_back("colour " + c.toHtmlRGB()); };
    button.onClick = [&] { events.push_back("click"); };
    for (const char* option : {"Low", "Medium", "High"}) dropdown.addOption(option);

    // These setters change the value silently. They also set the starting point for the second
    // half: the toggle has to be on already for setIsOn(false) to count as a change.
    slider.setValueWithoutNotify(0.3f);
    toggle.setIsOnWithoutNotify(true);
    dropdown.setValueWithoutNotify(2);
    field.setTextWithoutNotify("Calm");
    picker.setColorWithoutNotify(Color(1, 0, 0));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(dropdown.selectedText(), "High");

    slider.setValue(0.3f);  // unchanged: no event, as a user cannot change to the same value
    slider.setValue(2.0f);  // clamped to the range
    toggle.setIsOn(false);
    dropdown.setValue(7);   // clamped to the last option: unchanged
    EXPECT_TRUE(dropdown.selectText("Low"));
    // An unknown option reports failure and leaves the selection alone, so no event follows.
    EXPECT_FALSE(dropdown.selectText("Ultra"));
    field.setText("Storm");
    field.endEdit();
    picker.setColor(Color(0, 1, 0));
    button.click();
    // A control that is not interactable ignores the click, hence the single "click" in the
    // expected list.
    button.interactable = false;
    button.click();
    // The slider entry is 2.0 clamped to 1, with the six decimals std::to_string prints. The
    // repeated 0.3, the index 7 clamped back to 2, the unknown option and the second click leave
    // no entry.
    std::vector<std::string> expected{"slider 1.000000", "off", "list 0", "text Storm", "end Storm", "colour #00FF00", "click"};
    EXPECT_EQ(events, expected);
}

TEST_F(UiFixture, DropdownWithoutOptionsAndLongTextStaySafe) {
    GameObject& o = make("Controls", nullptr, {0, 0}, {10, 10});
    auto& dropdown = o.addComponent<Dropdown>();
    dropdown.setValue(3);
    // With no options there is no last index to clamp to, so the value stays 0 and the selected
    // text is empty instead of reading past the list.
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(dropdown.selectedText(), "");
    auto& field = o.addComponent<TextField>();
    // The limit counts characters, and the cut never splits one.
    field.characterLimit = 3;
    // Four characters in six bytes. A limit of 3 keeps G, r and ü, which is four bytes; counting
    // bytes would have split the ü.
    field.setText("Gr\xC3\xBC\xC3\x9F");  // "Grüß"
    EXPECT_EQ(field.text(), "Gr\xC3\xBC");
    field.characterLimit = 2;
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the \x9E escape. The limit of 2 keeps five bytes: the "a" and the four-byte emoji.
    field.setText("a\xF0\x9F\x8C\x9E" "b");  // "a🌞b"
    EXPECT_EQ(field.text(), "a\xF0\x9F\x8C\x9E");
}

TEST_F(UiFixture, PanelAnimatorFadesInAndOutOverTime) {
    GameObject& panel = make("Tut1", nullptr, {0, 0}, {100, 100});
    panel.addComponent<Panel>();
    auto& animator = panel.addComponent<PanelAnimator>();
    panel.setActive(false);
    host.runFrame();  // a hidden panel gets no update
    EXPECT_FALSE(animator.isShown());

    // Activates the panel itself, since an inactive one gets no updates and could never fade in.
    // isShown turns true as the fade begins, not when it is complete.
    animator.show();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(animator.isShown());
    EXPECT_EQ(animator.state(), PanelAnimator::State::Showing);
    host.runFrame();  // awake and start
    host.runFrame();
    EXPECT_GT(animator.visibility(), 0.0f);
    EXPECT_LT(animator.visibility(), 1.0f);
    frames(5);
    EXPECT_EQ(animator.state(), PanelAnimator::State::Shown);
    EXPECT_FLOAT_EQ(animator.visibility(), 1.0f);

    animator.hide();
    // isShown is already false at the start of the fade out, while the object stays active until
    // the fade has finished.
    EXPECT_FALSE(animator.isShown());
    EXPECT_TRUE(panel.activeSelf());  // still fading out
    frames(6);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(animator.state(), PanelAnimator::State::Hidden);

    // Activated directly (the menu button's plain show), it is simply shown.
    panel.setActive(true);
    // Activation without show() skips the fade: full visibility is reported at once, before
    // another frame has run.
    EXPECT_TRUE(animator.isShown());
    EXPECT_FLOAT_EQ(animator.visibility(), 1.0f);
    panel.setActive(false);
    EXPECT_FALSE(animator.isShown());
}

TEST_F(UiFixture, OverInterfaceMeansAVisibleControlOrPanel) {
    make("Title", nullptr, {0, 0}, {400, 40}).addComponent<Label>().text = "Vortelle";
    GameObject& button = make("MenuBtn", nullptr, {340, 740}, {50, 50});
    button.addComponent<Button>();
    GameObject& menu = make("Menu", nullptr, {0, 400}, {300, 300});
    menu.addComponent<Panel>();
    struct Case { Vector2 point; bool over; const char* what; };
    // The button spans 340 to 390 across and 740 to 790 down, so x = 339 is one pixel outside it.
    // The panel spans 0 to 300 and 400 to 700.
    for (const Case& c : {Case{{10, 10}, false, "a bare label"},
                          Case{{365, 765}, true, "the button"},
                          Case{{339, 765}, false, "just left of the button"},
                          Case{{150, 550}, true, "the panel"},
                          Case{{350, 300}, false, "the fluid"}})
        EXPECT_EQ(UiSystem::isOverInterface(c.point), c.over) << c.what;
    button.setActive(false);
    EXPECT_FALSE(UiSystem::isOverInterface({365, 765}));
    // Switching off the canvas hides what lies below it: the panel is still active itself but no
    // longer counts.
    canvas.setActive(false);
    EXPECT_FALSE(UiSystem::isOverInterface({150, 550}));
}

TEST_F(UiFixture, AShownDialogHoldsEveryPointerUntilItFades) {
    GameObject& dialog = make("Dialog", nullptr, {50, 50}, {100, 100});
    // A modal panel claims the whole screen, not just its rectangle, for as long as its object is
    // active. The test point lies well outside the dialog's 50 to 150 range.
    dialog.addComponent<Panel>().modal = true;
    auto& animator = dialog.addComponent<PanelAnimator>();
    EXPECT_TRUE(UiSystem::isOverInterface({350, 700})) << "far from it: a press there closes it";
    animator.hide();
    host.runFrame();
    EXPECT_TRUE(UiSystem::isOverInterface({350, 700})) << "still fading";
    frames(6);
    EXPECT_FALSE(UiSystem::isOverInterface({350, 700}));
    // With the flag cleared, the same dialog shown again covers only its own rectangle, so the
    // distant point is free.
    dialog.getComponent<Panel>()->modal = false;
    animator.show();
    host.runFrame();
    EXPECT_FALSE(UiSystem::isOverInterface({350, 700})) << "a plain panel covers only itself";
}

TEST(Dropdown, TheListOpensBelowOrAboveWhereItFitsBetter) {
    struct Case { float controlY, windowHeight; size_t count; float y, height; const char* what; };
    // A control 40 high; options 30 high each.
    for (const Case& c : {Case{100, 800, 5, 140, 150, "room below"},
                          Case{700, 800, 5, 550, 150, "no room below, more above"},
                          Case{300, 400, 20, 0, 300, "too long either way: the larger side, cut"},
                          Case{100, 400, 20, 140, 260, "too long, more room below"}}) {
        // Second case: the control ends at 740, leaving 60 below for a list of 5 * 30 = 150, so it
        // opens above at 700 - 150 = 550. Third case: 600 is wanted, with 300 above and 60 below,
        // so it fills the upper side from 0 to 300.
        UiRect list = Dropdown::optionsRect({10, c.controlY, 200, 40}, 30, c.count, c.windowHeight);
        EXPECT_FLOAT_EQ(list.y, c.y) << c.what;
        EXPECT_FLOAT_EQ(list.height, c.height) << c.what;
        EXPECT_FLOAT_EQ(list.x, 10) << c.what;
    }
}

TEST_F(UiFixture, LayoutFollowsAnchorsScaleAndDensity) {
    GameObject& bar = make("Bar", nullptr, {0, -10}, {0, 50});
    auto& t = *bar.getComponent<RectTransform>();
    // The anchors span the parent's full width at its bottom edge. The bar's own width of 0 adds
    // nothing to that, so it comes out 400 pixels wide.
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0, 1};  // hangs from the bottom edge, 10 units above it
    GameObject& small = make("Small", &bar, {10, 5}, {20, 20});
    small.getComponent<RectTransform>()->scale = {0.5f, 0.5f};
    bar.addComponent<Button>();
    canvas.getComponent<Canvas>()->scaleFactor = 2;  // 2 pixels per unit
    UiSystem::isOverInterface({0, 0});               // lays out
    EXPECT_FLOAT_EQ(t.rect.x, 0);
    EXPECT_FLOAT_EQ(t.rect.width, 400);
    EXPECT_FLOAT_EQ(t.rect.height, 100);
    // At 2 pixels per unit the offset of 10 becomes 20 and the height of 50 becomes 100, so the
    // top edge is at 680.
    EXPECT_FLOAT_EQ(t.rect.y, 800 - 20 - 100);
    auto& s = *small.getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(s.rect.x, 20);
    // 20 units at 2 pixels each, halved by the object's own scale, give 20 pixels. Its position in
    // the parent is not halved: 10 units become 20 pixels.
    EXPECT_FLOAT_EQ(s.rect.width, 20);
    EXPECT_FLOAT_EQ(s.pixelsPerUnit, 1);

    // Automatic scale: the density, but never below the short side / 720.
    auto& c = *canvas.getComponent<Canvas>();
    // A scale factor of 0 selects the automatic scale.
    c.scaleFactor = 0;
    DisplayMetrics::setOverride(480);
    // The density gives 3 here, well above the floor of 400 / 720, about 0.56.
    EXPECT_FLOAT_EQ(c.pixelsPerUnit(), 3);
    DisplayMetrics::setOverride(0);
    Screen::setOverride(1080, 1920);
    // Without a density the floor decides: the short side gives 1080 / 720 = 1.5.
    EXPECT_FLOAT_EQ(c.pixelsPerUnit(), 1.5f);
}

struct ScrollFixture : UiFixture {
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollView* scroll = nullptr;
    // A 300-pixel view over 20 rows of 48 (+4 spacing, 8 padding): 1044 pixels of content.
    void SetUp() override {
        // The base has to run first, as it sets the screen size and activates the scene that the
        // list is built in.
        UiFixture::SetUp();
        view = &make("ScrollView", nullptr, {0, 100}, {400, 300});
        scroll = &view->addComponent<ScrollView>();
        content = &make("Content", view, {0, 0}, {0, 0});
        auto& ct = *content->getComponent<RectTransform>();
        // Stretches the content over the view's width only. Its height of 0 is replaced by the
        // vertical layout from the rows it holds.
        ct.anchorMax = {1, 0};
        content->addComponent<VerticalLayout>();
        for (int i = 0; i < 20; ++i)
            make("Row" + std::to_string(i), content, {0, 0}, {0, 48}).addComponent<Button>();
        // Runs a first layout, so that the tests start with valid rectangles.
        UiSystem::isOverInterface({0, 0});
    }
    // Refers to the live rectangle, which shows a change to the tree only after the next layout.
    const UiRect& row(int i) { return content->findChild("Row" + std::to_string(i))->getComponent<RectTransform>()->rect; }
};

TEST_F(ScrollFixture, ContentStacksAndClipsToTheView) {
    // The view starts at 100 and the padding adds 8. Each further row lies 48 + 4 = 52 lower, and
    // the padding on both sides leaves 400 - 16 = 384 of width.
    EXPECT_FLOAT_EQ(row(0).y, 108);
    EXPECT_FLOAT_EQ(row(1).y, 108 + 52);
    EXPECT_FLOAT_EQ(row(0).width, 384);
    EXPECT_FLOAT_EQ(content->getComponent<RectTransform>()->rect.height, 20 * 48 + 19 * 4 + 16);
    EXPECT_TRUE(UiSystem::isOverInterface({200, 120}));
    // Row 6 starts at 108 + 6 * 52 = 420, but the view ends at 400, so its button must not catch
    // the pointer.
    EXPECT_FALSE(UiSystem::isOverInterface({200, 450}));  // row 6 lies there, but outside the view
    content->findChild("Row0")->setActive(false);
    UiSystem::isOverInterface({0, 0});
    EXPECT_FLOAT_EQ(row(1).y, 108);  // inactive rows take no room
}

TEST_F(ScrollFixture, DragScrollsAfterTheThresholdThenGlidesAndStopsAtTheEnd) {
    scroll->pointerDown(200, 350);
    EXPECT_FALSE(scroll->pointerMove(200, 345, 1, 0.016f));  // 5 px: still a press
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    // This move passes the threshold and turns the press into a scroll. Dragging is measured from
    // here, not from the press at 350, so the content does not jump.
    EXPECT_TRUE(scroll->pointerMove(200, 330, 1, 0.016f));
    for (int y = 310; y >= 250; y -= 20) scroll->pointerMove(200, float(y), 1, 0.016f);
    float dragged = scroll->offset();
    EXPECT_FLOAT_EQ(dragged, 80);  // from 330 up to 250
    scroll->pointerUp();
    // Moves of 20 pixels in 0.016 seconds amount to 1250 pixels per second; the bound leaves room
    // for smoothing.
    EXPECT_GT(scroll->velocity(), 500);
    scroll->glideFor(0.1f);
    EXPECT_GT(scroll->offset(), dragged);
    float gliding = scroll->velocity();
    scroll->glideFor(0.1f);
    EXPECT_LT(scroll->velocity(), gliding);  // slows down
    for (int i = 0; i < 100; ++i) scroll->glideFor(0.1f);
    EXPECT_LE(scroll->offset(), 1044 - 300);
    EXPECT_FLOAT_EQ(scroll->velocity(), 0);

    // A sideways move is not a scroll (a slider drag inside a row).
    scroll->scrollToTop();
    scroll->pointerDown(100, 200);
    // 60 pixels sideways against 10 upwards: the scroll view leaves the pointer to the control
    // under it.
    EXPECT_FALSE(scroll->pointerMove(160, 190, 1, 0.016f));
    scroll->pointerUp();
    EXPECT_FLOAT_EQ(scroll->velocity(), 0);

    // The offset moves the content up.
    scroll->setOffset(100);
    UiSystem::isOverInterface({0, 0});
    // The offset is applied by the layout just run: 108 - 100 = 8, which is above the view's top
    // edge.
    EXPECT_FLOAT_EQ(row(0).y, 8);
}

// The probe the browser tests find controls by: a name the scene holds or the app's finder knows,
// then child names; only what is shown, where the layout put it.
TEST_F(UiFixture, TheProbeFindsShownControlsByNameAndChildPath) {
    GameObject& list = make("List", nullptr, {0, 100}, {400, 100});
    list.addComponent<ScrollView>();
    GameObject& row = sliderRow(&list);
    // The row is made with no width of its own; this gives it an area for the probe to report.
    row.getComponent<RectTransform>()->size.x = 400;
    make("Below", &list, {0, 300}, {100, 40});  // outside the list's view
    // Stands in for the app's finder: "Fluid/Speed" is one name containing a slash, and the rest
    // of a path is then looked up among the row's children.
    UiProbe::setFinder([&](const std::string& name) { return name == "Fluid/Speed" ? &row : nullptr; });
    UiLayout::layout(canvas, 400, 800);

    auto slider = UiProbe::box("Fluid/Speed/Slider");
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->x, 150);
    // The list's top at 100 plus the row's and slider's offsets of 0.
    EXPECT_FLOAT_EQ(slider->y, 100);
    EXPECT_FLOAT_EQ(slider->width, 200);
    EXPECT_TRUE(UiProbe::box("Fluid/Speed"));
    EXPECT_TRUE(UiProbe::box("List/SliderRow/ParamName"));  // by the scene's names alone
    // It lies at 100 + 300 = 400, while the list's view ends at 200.
    EXPECT_FALSE(UiProbe::box("Below")) << "scrolled out of view";
    EXPECT_FALSE(UiProbe::box("Fluid/Speed/Missing"));
    EXPECT_FALSE(UiProbe::box("Nothing/Here"));
    EXPECT_FALSE(UiProbe::box(""));
    row.setActive(false);
    EXPECT_FALSE(UiProbe::box("Fluid/Speed/Slider")) << "hidden";
    // The finder is global and refers to this test's local row, so it has to be gone before the
    // test returns.
    UiProbe::setFinder(nullptr);
}

}  // namespace
