// A dark translucent backdrop (the menu window, the rating panel, tutorial pages). It covers the
// fluid: a finger anywhere on a visible panel belongs to the interface. Main thread only.
#pragma once
#include "platform/sys/Color.h"
#include "platform/ui/UiControl.h"

class Panel : public UiControl {
public:
    Color color{0.05f, 0.06f, 0.09f, 0.78f};
    float rounding = 12;  // units, corner radius

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Panel>(*this); }
};
