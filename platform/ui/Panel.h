// A dark translucent backdrop (the menu window, the rating panel, tutorial pages). It covers the
// fluid: a finger anywhere on a visible panel belongs to the interface. A modal panel (a dialog:
// the colour picker, the picture picker) takes every press while it is shown, the controls drawn
// before it take none, and a press outside it calls onDismiss. Main thread only; onDismiss runs
// inside UiSystem::draw.
#pragma once
#include <functional>

#include "platform/sys/Color.h"
#include "platform/ui/UiControl.h"

class Panel : public UiControl {
public:
    Color color{0.05f, 0.06f, 0.09f, 0.78f};
    float rounding = 12;  // units, corner radius
    bool modal = false;
    std::function<void()> onDismiss;  // a press outside a shown modal panel; may be empty

    bool holdsEveryPointer() const override { return modal; }

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Panel>(*this); }
};
