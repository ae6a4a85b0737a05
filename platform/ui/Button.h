// A push button. Its caption is its first child, a Label (the menu reads and writes it there).
// A press counts when the finger lifts on the button, so a drag that scrolls the menu never
// clicks. click() acts as a user's press would: onClick runs when the button is interactable.
// Main thread only; onClick runs inside UiSystem::draw (or inside click()).
#pragma once
#include <functional>

#include "platform/sys/Color.h"
#include "platform/ui/UiControl.h"

class Button : public UiControl {
public:
    std::function<void()> onClick;  // single target; replaced, not added to
    Color color{0.16f, 0.18f, 0.24f, 0.92f};
    float rounding = 8;             // units

    void click();

    // Runs on every click of any button before its own handler (the scene plays its click sound
    // here); empty by default.
    static void setClickFeedback(std::function<void()> feedback);
    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }
};
