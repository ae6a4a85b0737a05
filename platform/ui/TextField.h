// A one-line text input (the preset name). onValueChanged runs on every change of the text, by
// typing or by setText(); onEndEdit when the user leaves the field after editing or presses
// Enter. setTextWithoutNotify() only shows a text. Main thread only; events run inside
// UiSystem::draw (typing) or inside setText().
#pragma once
#include <functional>
#include <string>

#include "platform/ui/UiControl.h"

class TextField : public UiControl {
public:
    std::function<void(const std::string& text)> onValueChanged;  // single target
    std::function<void(const std::string& text)> onEndEdit;       // single target
    std::string placeholder;  // shown dimmed while the text is empty
    size_t characterLimit = 64;
    float fontSize = 18;      // units

    const std::string& text() const { return current; }
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    void endEdit();  // as the user leaving the field

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<TextField>(*this); }

private:
    std::string limited(const std::string& text) const;
    std::string current;
};
