// A colour-picker control: a hue wheel with a saturation/value triangle. It reports every colour
// the user passes through to onColorChanged (the colour chooser that opened it last replaces the
// callback). setColor() reports like the user; setColorWithoutNotify() only shows the colour
// (a chooser opening it). Alpha is kept as given. Main thread only; events run inside
// UiSystem::draw.
#pragma once
#include <functional>

#include "platform/sys/Color.h"
#include "platform/ui/UiControl.h"

class ColorPicker : public UiControl {
public:
    std::function<void(Color color)> onColorChanged;  // single target

    Color color() const { return current; }
    void setColor(Color color);
    void setColorWithoutNotify(Color color) { current = color; }

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<ColorPicker>(*this); }

private:
    Color current{1, 1, 1, 1};
};
