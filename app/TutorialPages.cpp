/*
 * Creates five hidden cards and links them to one Tutorial component. Each card's click handler
 * hides its own card and asks that component for the next one, or ends the tutorial after the
 * fifth. The component gets the cards through its five fields, which have to be set before it is
 * asked to show a page.
 */
#include "app/TutorialPages.h"

#include <string>

#include "platform/engine/Scene.h"
#include "platform/input/PointerDevices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "shell/Tutorial.h"

namespace {
const char* pageTexts[5] = {
    "",  // the first page names what the user points with: firstPageText()
    "Tap to throw a burst of colour. Tap three times quickly for ten at once.",
    "Move faster and the music swells; rest and it calms down again.",
    "Open the menu for colours, effects, borders and presets of your own.",
    "Save a screenshot or record a video with its sound. Have fun!",
};

// The mouse is looked for when the page is built, so one plugged in later does not change the
// text.
std::string firstPageText() {
    return std::string(PointerDevices::hasMouse() ? "Drag a finger or the mouse" : "Drag a finger") +
           " across the screen to stir the fluid and drop colour into it.";
}

GameObject& buildPage(Scene& scene, GameObject& canvas, int number, Tutorial& tutorial) {
    GameObject& page = scene.createObject("Tutorial" + std::to_string(number), &canvas);
    page.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 230});
    page.addComponent<Panel>();
    page.addComponent<PanelAnimator>();

    GameObject& text = scene.createObject("Text", &page);
    auto& textRect = text.addComponent<RectTransform>();
    textRect.anchorMin = {0, 0};
    textRect.anchorMax = {1, 0};
    textRect.position = {24, 24};
    // The anchors stretch the text over the card's width and -48 leaves 24 free on each side: on a
    // card 420 wide the text is 372 wide.
    textRect.size = {-48, 120};
    auto& label = text.addComponent<Label>();
    // Pages count from 1 and the array from 0, so page 2 reads pageTexts[1]. The empty first entry
    // is not read.
    label.text = number == 1 ? firstPageText() : pageTexts[number - 1];
    label.wrap = true;
    label.fontSize = 22;

    // The whole card is the button: a tap anywhere on it moves on (the last one closes).
    auto& button = page.addComponent<Button>();
    button.color = {0, 0, 0, 0};  // the panel beneath is the card's look
    GameObject& hint = scene.createObject("Hint", &page);
    hint.addComponent<RectTransform>().place({0.5f, 1}, {0.5f, 1}, {0, -16}, {380, 40});
    auto& hintLabel = hint.addComponent<Label>();
    hintLabel.text = number < 5 ? "Tap to continue  " + std::to_string(number) + " / 5" : "Tap to start playing";
    hintLabel.align = Label::Align::Center;
    hintLabel.fontSize = 16;
    hintLabel.color = {0.30f, 0.72f, 0.95f, 1};
    // number is copied because the parameter is gone when the click comes. page and tutorial refer
    // to objects in the scene, which have to live as long as the button does.
    button.onClick = [&page, &tutorial, number] {
        page.getComponent<PanelAnimator>()->hide();
        // Page 2 asks for page 3; page 5 has no successor.
        if (number < 5) tutorial.showNextTut(number + 1);
        else tutorial.endTut();  // tapped through: seen
    };
    page.setActive(false);  // hidden until the tutorial shows it
    return page;
}
}  // namespace

void TutorialPages::build(Scene& scene, GameObject& canvas) {
    // Made before the pages, because each page's click handler needs a reference to it.
    auto& tutorial = scene.createObject("Tutorial").addComponent<Tutorial>();
    GameObject* pages[5];
    for (int n = 1; n <= 5; ++n) pages[n - 1] = &buildPage(scene, canvas, n, tutorial);
    tutorial.tut1 = pages[0];
    tutorial.tut2 = pages[1];
    tutorial.tut3 = pages[2];
    tutorial.tut4 = pages[3];
    tutorial.tut5 = pages[4];
}
