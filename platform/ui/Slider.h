// A horizontal slider from minValue to maxValue (the menu uses 0..1). A finger that touches it
// anywhere takes the knob there and drags it. setValue() clamps and fires onValueChanged when the
// value changes (as a user's drag would); setValueWithoutNotify() only shows it. A drag fires the
// event on every frame the value moves. Main thread only; events run inside UiSystem::draw.
#pragma once
#include <functional>

#include "platform/ui/UiControl.h"

class Slider : public UiControl {
public:
    std::function<void(float value)> onValueChanged;  // single target
    float minValue = 0;
    float maxValue = 1;

    float value() const { return current; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float normalizedValue() const;  // 0..1 along the track

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Slider>(*this); }

private:
    float clamped(float value) const;
    float current = 0;
};
