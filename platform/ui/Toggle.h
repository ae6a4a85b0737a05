// A check box, drawn as a switch over its rectangle; a tap anywhere on it flips it.
// setIsOn() fires onValueChanged when the state changes (as a user's tap would);
// setIsOnWithoutNotify() only shows it. Main thread only; the event runs inside UiSystem::draw.
#pragma once
#include <functional>

#include "platform/ui/UiControl.h"

class Toggle : public UiControl {
public:
    std::function<void(bool isOn)> onValueChanged;  // single target

    bool isOn() const { return on; }
    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value) { on = value; }

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Toggle>(*this); }

private:
    bool on = false;
};
