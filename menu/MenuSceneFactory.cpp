/*
 * Builds the menu's object tree under one canvas and gives the menu component the pointers it
 * works with. build() adds the menu first, because the callbacks made later hold a reference to
 * it, then makes the window, the on-screen buttons, the dialogs and at last the hidden row
 * templates. The helpers at the top place objects by fractions of the parent or by fixed boxes and
 * add captions. Object names are part of the contract: widgets and the row driver look up their
 * parts by them, so a renamed child is no longer found.
 */
#include "menu/MenuSceneFactory.h"

#include <string>
#include <utility>

#include "menu/ColorChooser.h"
#include "menu/ImageSelector.h"
#include "menu/InputAccept.h"
#include "menu/SectionName.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayout.h"

namespace {
constexpr float padding = 12;  // units around the on-screen buttons

// A child spanning a horizontal band of its parent (fractions of its width), inset vertically by
// `inset` units.
RectTransform& band(GameObject& object, float left, float right, float inset = 8) {
    // The anchors span the parent's full height, so size.y is what is added to that height: an
    // inset of 6 in the 72-unit image row gives 72 - 12 = 60 units, starting 6 from the top.
    auto& t = object.addComponent<RectTransform>();
    t.anchorMin = {left, 0};
    t.anchorMax = {right, 1};
    t.pivot = {0, 0};
    t.position = {0, inset};
    t.size = {0, -2 * inset};
    return t;
}

// A box of fixed size placed by anchor and pivot.
RectTransform& box(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    return object.addComponent<RectTransform>().place(anchor, pivot, position, size);
}

Label& label(Scene& scene, GameObject& parent, const std::string& name, const std::string& text, float left,
             float right, Label::Align align = Label::Align::Left) {
    GameObject& object = scene.createObject(name, &parent);
    band(object, left, right);
    auto& l = object.addComponent<Label>();
    l.text = text;
    l.align = align;
    l.smallestShare = 0.7f;  // long captions shrink a little on narrow windows instead of being cut
    return l;
}

// A button whose first child is its caption.
Button& captionButton(Scene& scene, GameObject& object, const std::string& caption) {
    // Adds no placement of its own: callers give the object its band or box first, and set onClick
    // on the returned button where the press is wired here.
    auto& button = object.addComponent<Button>();
    GameObject& text = scene.createObject("Caption", &object);
    text.addComponent<RectTransform>().stretch();
    auto& l = text.addComponent<Label>();
    l.text = caption;
    l.align = Label::Align::Center;
    return button;
}

// Starts a template: a height, a SectionName still without its key, and the inactive state. The
// SectionName is what MenuRowDriver matches a row's section against, so a row made without one
// cannot be found that way.
GameObject& row(Scene& scene, GameObject& templates, const std::string& name, float height) {
    GameObject& object = scene.createObject(name, &templates);
    auto& t = object.addComponent<RectTransform>();
    t.size = {0, height};
    object.addComponent<SectionName>();
    object.setActive(false);
    return object;
}

// The preset-name row's parts: its caption, the name field and the "Save" button the field enables.
void presetNameParts(Scene& scene, GameObject& row, const std::string& caption) {
    label(scene, row, "ParamName", caption, 0.02f, 0.3f);
    GameObject& field = scene.createObject("InputField", &row);
    band(field, 0.32f, 0.76f);
    field.addComponent<TextField>().placeholder = "Preset name";
    // Must share the object with the TextField, because InputAccept takes its field from its own
    // object. It reaches the button through the parent, under the name "Accept"; with another name
    // there, the button would stay unbound and neither it nor Enter would save.
    field.addComponent<InputAccept>();
    GameObject& accept = scene.createObject("Accept", &row);
    band(accept, 0.78f, 0.98f);
    captionButton(scene, accept, "Save");
}

struct Templates {
    GameObject *slider, *heading, *check, *dropdown, *image, *color, *input, *button, *contact;
};

// Makes one inactive row of each kind under `holder`. Captions left empty here are placeholders in
// the template. The picker is passed in because the colour row stores a pointer to it, so it has
// to exist before this runs.
Templates makeTemplates(Scene& scene, GameObject& holder, UIStateMachineFluid& menu, ColorPicker& picker) {
    using R = MenuSceneFactory;
    Templates t{};
    t.slider = &row(scene, holder, "SliderRow", R::rowHeight);
    label(scene, *t.slider, "ParamName", "", 0.02f, 0.42f);
    label(scene, *t.slider, "ParamValue", "", 0.42f, 0.56f, Label::Align::Right);
    // Caption, value and slider share the row by fractions: on a row 400 units wide the value ends
    // at 224 and the slider runs from 232 to 392.
    band(scene.createObject("Slider", t.slider), 0.58f, 0.98f);
    t.slider->findChild("Slider")->addComponent<Slider>();

    // Made without row(): the label sits on the row object itself and there is no SectionName, so
    // the height and the inactive state are set by hand.
    t.heading = &scene.createObject("HeadingRow", &holder);
    t.heading->addComponent<RectTransform>().size = {0, 44};
    auto& heading = t.heading->addComponent<Label>();
    heading.fontSize = 22;
    heading.color = {0.30f, 0.72f, 0.95f, 1};
    t.heading->setActive(false);

    t.check = &row(scene, holder, "CheckRow", R::rowHeight);
    label(scene, *t.check, "ParamName", "", 0.02f, 0.7f);
    // Anchor and pivot both lie on the right, so the toggle keeps its 68 by 36 units at any row
    // width and its right edge stays at 98% of the row, in line with the bands of the other rows.
    box(scene.createObject("Toggle", t.check), {0.98f, 0.5f}, {1, 0.5f}, {0, 0}, {68, 36});
    t.check->findChild("Toggle")->addComponent<Toggle>();

    t.dropdown = &row(scene, holder, "DropdownRow", R::rowHeight);
    label(scene, *t.dropdown, "ParamName", "", 0.02f, 0.42f);
    band(scene.createObject("Dropdown", t.dropdown), 0.44f, 0.98f);
    t.dropdown->findChild("Dropdown")->addComponent<Dropdown>();

    // Taller than its neighbours for the picture: with the selector's inset of 6 it leaves 60
    // units, enough for the 52-unit arrows.
    t.image = &row(scene, holder, "ImageRow", 72);
    label(scene, *t.image, "ParamName", "", 0.02f, 0.42f);
    GameObject& selector = scene.createObject("Selector", t.image);
    band(selector, 0.55f, 0.86f, 6);
    selector.addComponent<Image>().rounding = 6;
    selector.addComponent<ImageSelector>();
    for (const char* side : {"Left", "Right"}) {
        GameObject& arrow = scene.createObject(side, &selector);
        bool left = std::string(side) == "Left";
        // Each arrow hangs outside the picture: the left one has its right edge 4 units before the
        // selector's left edge, the right one mirrors it. An arrow so needs 48 units beside the
        // picture. On a 424-unit row the selector starts at 233, the left arrow at 185, and the
        // caption has ended at 178.
        box(arrow, {left ? 0.0f : 1.0f, 0.5f}, {left ? 1.0f : 0.0f, 0.5f}, {left ? -4.0f : 4.0f, 0}, {44, 52});
        captionButton(scene, arrow, left ? "<" : ">");
    }

    t.color = &row(scene, holder, "ColorRow", R::rowHeight);
    label(scene, *t.color, "ParamName", "", 0.02f, 0.42f);
    GameObject& chosen = scene.createObject("ChoosenColor", t.color);
    band(chosen, 0.6f, 0.98f);
    chosen.addComponent<Button>();
    chosen.addComponent<Image>().rounding = 8;
    // Button, Image and ColorChooser share one object, since wire() looks for the first two on its
    // own. The picker pointer set here carries over to copied rows: clone() clears the swatch and
    // the handler but leaves colorPicker as it is.
    chosen.addComponent<ColorChooser>().colorPicker = &picker;

    t.input = &row(scene, holder, "InputRow", R::rowHeight);
    presetNameParts(scene, *t.input, "");

    t.button = &row(scene, holder, "ButtonRow", R::rowHeight);
    label(scene, *t.button, "ParamName", "", 0.02f, 0.42f);
    GameObject& ok = scene.createObject("Ok", t.button);
    band(ok, 0.44f, 0.98f);
    captionButton(scene, ok, "");

    t.contact = &row(scene, holder, "ContactRow", R::rowHeight);
    struct Link { const char* name; const char* caption; void (UIStateMachineFluid::*open)(); };
    const Link links[] = {{"Rate", "Rate the app", &UIStateMachineFluid::openAppstore},
                          {"Mail", "Write to us", &UIStateMachineFluid::sendMail},
                          {"Social", "Follow", &UIStateMachineFluid::openFacebook}};
    for (int i = 0; i < 3; ++i) {
        GameObject& link = scene.createObject(links[i].name, t.contact);
        // Three equal bands with a gap of 0.02 between them: 0.02 to 0.33, 0.35 to 0.66 and 0.68
        // to 0.99.
        band(link, 0.02f + i * 0.33f, 0.33f + i * 0.33f);
        // The member pointer is captured by value because links[] ends with this function; the
        // menu is captured by reference and has to outlive the button.
        captionButton(scene, link, links[i].caption).onClick = [&menu, open = links[i].open] { (menu.*open)(); };
    }
    return t;
}

GameObject& makeWindow(Scene& scene, GameObject& canvas, UIStateMachineFluid& menu) {
    using R = MenuSceneFactory;
    GameObject& menuWindow = scene.createObject("menuWindow", &canvas);
    // The sizes here and below are starting values; MenuLayout works out the width, height and
    // scale that suit the window.
    box(menuWindow, {0, 0}, {0, 0}, {0, 0}, {R::windowLeft + R::windowWidth, 400});
    menuWindow.addComponent<PanelAnimator>();
    menuWindow.setActive(false);

    GameObject& window = scene.createObject("Window", &menuWindow);
    box(window, {0, 0}, {0, 0}, {R::windowLeft, 0}, {R::windowWidth, 400});
    window.addComponent<Panel>();
    GameObject& title = scene.createObject("Title", &window);
    box(title, {0, 0}, {0, 0}, {16, 8}, {R::windowWidth - 32, 36});
    title.addComponent<Label>().text = "Settings";
    GameObject& help = scene.createObject("Help", &window);
    box(help, {0, 0}, {0, 0}, {150, 6}, {96, 40});
    captionButton(scene, help, "Help").onClick = [&menu] { menu.openTutorial(); };

    GameObject& view = scene.createObject("scrollView", &window);
    auto& viewRect = box(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 25}, {R::windowWidth - 16, 320});
    // Now the view follows the panel's width. With the anchors apart, size.x is added to the
    // parent's width, so it must be set again: -16 leaves 8 units on each side, while the fixed
    // width given above would nearly double the view. The centre stays 25 units below the panel's
    // middle, a distance MenuLayout::panel() counts on when it limits the view's height. In a
    // 400-unit panel the view runs from 65 to 385, clear of the title that ends at 44.
    viewRect.anchorMin = {0, 0.5f};
    viewRect.anchorMax = {1, 0.5f};
    viewRect.size = {-16, 320};
    view.addComponent<ScrollView>();
    GameObject& content = scene.createObject("contentWrapper", &view);
    auto& contentRect = content.addComponent<RectTransform>();
    contentRect.anchorMin = {0, 0};
    contentRect.anchorMax = {1, 0};
    contentRect.size = {0, 0};
    content.addComponent<VerticalLayout>();

    menu.menuWindow = &menuWindow;
    menu.scrollView = &view;
    menu.contentWrapper = &content;
    return menuWindow;
}

GameObject& sideButton(Scene& scene, GameObject& canvas, const char* name, const char* caption, float top) {
    GameObject& object = scene.createObject(name, &canvas);
    // Hung from the top right corner. The 64 units of width with 12 on either side make the 88 of
    // MenuLayout::rightColumn, so a wider button needs a wider column there.
    box(object, {1, 0}, {1, 0}, {-padding, top}, {64, 56});
    captionButton(scene, object, caption);
    return object;
}

// A hidden, opaque dialog in the middle of the screen that fades in and out; a press outside it
// closes it. The menu's fitting moves and shrinks it to suit the window.
GameObject& popup(Scene& scene, GameObject& canvas, const char* name, Vector2 size) {
    GameObject& panel = scene.createObject(name, &canvas);
    box(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto& backdrop = panel.addComponent<Panel>();
    backdrop.color = {0.08f, 0.09f, 0.13f, 1};
    backdrop.modal = true;
    auto& animator = panel.addComponent<PanelAnimator>();
    // A default that callers may replace: the confirm and look dialogs set their own onDismiss so
    // that the menu hears of the press. The animator sits on the same object as the backdrop that
    // refers to it.
    backdrop.onDismiss = [&animator] { animator.hide(); };
    panel.setActive(false);
    return panel;
}

void makeFeedback(Scene& scene, GameObject& canvas, UIStateMachineFluid& menu) {
    GameObject& panel = popup(scene, canvas, "feedback", {360, 220});
    auto& animator = *panel.getComponent<PanelAnimator>();
    GameObject& text = scene.createObject("Question", &panel);
    box(text, {0, 0}, {0, 0}, {20, 16}, {320, 110});
    auto& question = text.addComponent<Label>();
    question.text = "Enjoying Vortelle? A rating helps us a lot.";
    question.wrap = true;
    struct Choice { const char* name; const char* caption; std::function<void()> act; };
    const Choice choices[] = {{"Rate", "Rate", [&menu, &animator] { menu.openAppstore(); animator.hide(); }},
                              {"Mail", "Feedback", [&menu, &animator] { menu.sendMail(); animator.hide(); }},
                              {"Later", "Later", [&animator] { animator.hide(); }}};
    for (int i = 0; i < 3; ++i) {
        GameObject& button = scene.createObject(choices[i].name, &panel);
        // Three buttons of 104 units at 16, 128 and 240; the last ends at 344 and leaves the same
        // 16 units free on the right of the 360-unit panel. The anchor at the bottom makes -16 a
        // distance upwards.
        box(button, {0, 1}, {0, 1}, {16 + i * 112.0f, -16}, {104, 56});
        captionButton(scene, button, choices[i].caption).onClick = choices[i].act;
    }
    menu.feedback = &panel;
}

void makeConfirm(Scene& scene, GameObject& canvas, UIStateMachineFluid& menu) {
    GameObject& panel = popup(scene, canvas, "ConfirmPanel", {360, 200});
    // Takes the place of the plain hide from popup(): a press outside the dialog counts as
    // "Cancel".
    panel.getComponent<Panel>()->onDismiss = [&menu] { menu.answerReplace(false); };
    GameObject& text = scene.createObject("Question", &panel);
    box(text, {0, 0}, {0, 0}, {20, 16}, {320, 100});
    auto& question = text.addComponent<Label>();
    question.wrap = true;
    const std::pair<const char*, bool> answers[] = {{"Cancel", false}, {"Replace", true}};
    for (int i = 0; i < 2; ++i) {
        GameObject& button = scene.createObject(answers[i].first, &panel);
        // Two buttons at 20 and 188, each 152 wide, so the second ends at 340 with 20 units left.
        box(button, {0, 1}, {0, 1}, {20 + i * 168.0f, -16}, {152, 56});
        captionButton(scene, button, answers[i].first).onClick = [&menu, replace = answers[i].second] {
            menu.answerReplace(replace);
        };
    }
    menu.confirmPanel = &panel;
}

// Offers to keep a look that came by link: the same name row as "Save as ...", and "Not now".
void makeLookOffer(Scene& scene, GameObject& canvas, UIStateMachineFluid& menu) {
    GameObject& panel = popup(scene, canvas, "LookPanel", {400, 236});
    panel.getComponent<Panel>()->onDismiss = [&menu] { menu.answerLook(); };
    GameObject& text = scene.createObject("Question", &panel);
    box(text, {0, 0}, {0, 0}, {20, 16}, {360, 76});
    auto& question = text.addComponent<Label>();
    question.text = "This link holds a shared look. Keep it as a preset?";
    question.wrap = true;
    GameObject& nameRow = scene.createObject("NameRow", &panel);
    box(nameRow, {0, 0}, {0, 0}, {8, 96}, {384, MenuSceneFactory::rowHeight});
    // The row is built in place, not copied from a template, so it gets its section key here; with
    // it MenuRowDriver can find the row while the offer is shown.
    nameRow.addComponent<SectionName>().sectionName = UIStateMachineFluid::lookSectionName;
    presetNameParts(scene, nameRow, "Save as ...");
    GameObject& later = scene.createObject("NotNow", &panel);
    box(later, {1, 1}, {1, 1}, {-20, -16}, {152, 56});
    captionButton(scene, later, "Not now").onClick = [&menu] { menu.answerLook(); };
    menu.lookPanel = &panel;
}

ColorPicker& makeColorPicker(Scene& scene, GameObject& canvas, GameObject*& panelOut) {
    GameObject& panel = popup(scene, canvas, "ColorPickerPanel", {340, 420});
    auto& animator = *panel.getComponent<PanelAnimator>();
    GameObject& pickerObject = scene.createObject("Picker", &panel);
    box(pickerObject, {0.5f, 0}, {0.5f, 0}, {0, 20}, {300, 300});
    // Has to stay a direct child of the popup: ColorChooser opens the picker's parent and looks
    // for the PanelAnimator there.
    auto& picker = pickerObject.addComponent<ColorPicker>();
    GameObject& done = scene.createObject("Done", &panel);
    box(done, {0.5f, 1}, {0.5f, 1}, {0, -20}, {140, 56});
    captionButton(scene, done, "Done").onClick = [&animator] { animator.hide(); };
    panelOut = &panel;
    return picker;
}
}  // namespace

// Gives back the objects that the caller needs, while the menu component keeps its own pointers to
// most of the tree. A canvas that already has its Canvas or RectTransform keeps them.
MenuSceneFactory::Made MenuSceneFactory::build(Scene& scene, GameObject& canvas, NavierStokesSettings& settings) {
    Made made;
    if (!canvas.getComponent<Canvas>()) canvas.addComponent<Canvas>();
    if (!canvas.getComponent<RectTransform>()) canvas.addComponent<RectTransform>().stretch();
    auto& menu = canvas.addComponent<UIStateMachineFluid>();
    menu.Settings = &settings;
    made.menu = &menu;

    GameObject& menuWindow = makeWindow(scene, canvas, menu);
    GameObject& menuButton = scene.createObject("MenuButton", &canvas);
    // 12 + 56 + 12 units make the 80 of MenuLayout::leftColumn, which keeps the panel clear of
    // this button in landscape.
    box(menuButton, {0, 0}, {0, 0}, {padding, padding}, {56, 56});
    auto* animator = menuWindow.getComponent<PanelAnimator>();
    captionButton(scene, menuButton, "Menu").onClick = [animator, &menu] {
        if (animator->isShown()) {
            animator->hide();
        } else {
            menu.closeTutorial();  // the menu never opens beneath a tutorial card
            animator->show();
        }
    };
    made.menuButton = &menuButton;

    // Neither button gets an onClick here; both are handed out through `made` and the menu. Shot
    // spans 12 to 68 and Rec 76 to 132 from the top, and with 12 units below them that makes the
    // 144 of MenuLayout::topStrip.
    made.screenshotButton = &sideButton(scene, canvas, "ScreenshotBtn", "Shot", padding);
    made.recordButton = &sideButton(scene, canvas, "RecBtn", "Rec", padding + 64);
    menu.screenshotButton = made.screenshotButton;
    menu.recordButton = made.recordButton;
    makeFeedback(scene, canvas, menu);
    makeConfirm(scene, canvas, menu);
    makeLookOffer(scene, canvas, menu);
    // Before makeTemplates(), which stores the picker in the colour row. The panel comes back
    // through the last argument, the picker on its child as the result.
    ColorPicker& picker = makeColorPicker(scene, canvas, made.colorPickerPanel);
    menu.colorPickerPanel = made.colorPickerPanel;

    GameObject& holder = scene.createObject("RowTemplates", &canvas);
    holder.setActive(false);  // never drawn; the copies go under contentWrapper
    Templates t = makeTemplates(scene, holder, menu, picker);
    menu.sliderObj = t.slider;
    menu.headingObj = t.heading;
    menu.checkObj = t.check;
    menu.dropdownObj = t.dropdown;
    menu.imageSelectionObj = t.image;
    menu.colorSelectionObj = t.color;
    menu.inputObj = t.input;
    menu.btnObj = t.button;
    menu.contactObj = t.contact;

    // The inner window goes into the list, not the menuWindow around it; the name must match the
    // one given in makeWindow().
    GameObject* window = menuWindow.findChild("Window");
    menu.guiObjectsOnSide = {&menuButton, window};
    return made;
}
