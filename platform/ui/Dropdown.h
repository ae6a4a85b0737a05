// A drop-down list of text options; a tap opens the list below it (above it when there is more
// room there; touch-sized rows on an opaque backdrop), a tap on an option selects it. setValue() fires onValueChanged when the selection changes (as a user's
// choice would); setValueWithoutNotify() only shows it. An index outside the options is clamped;
// with no options the value is 0 and the selected text empty. Main thread only; events run
// inside UiSystem::draw.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UiControl.h"

class Dropdown : public UiControl {
public:
    std::function<void(int index)> onValueChanged;  // single target
    float fontSize = 18;                            // units

    void clearOptions();
    void addOption(std::string text);
    const std::vector<std::string>& options() const { return optionTexts; }

    int value() const { return selected; }
    const std::string& selectedText() const;
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // Selects the first option with this text as a user would; false when there is none.
    bool selectText(const std::string& text);

    // While its list is open the list owns every press: one outside closes it and goes no further.
    bool holdsEveryPointer() const override { return listOpen; }
    void draw(const UiDrawContext& context) override;
    // Where the open list lies (window pixels): below the control, or above it when it fits there
    // better; `optionHeight` pixels per option, cut to the room available (the list scrolls).
    static UiRect optionsRect(const UiRect& control, float optionHeight, size_t count, float windowHeight);
    std::unique_ptr<Component> clone() const override { return std::make_unique<Dropdown>(*this); }

private:
    int clamped(int index) const;
    void drawOptions(const UiRect& control, float pixelsPerUnit);
    std::vector<std::string> optionTexts;
    int selected = 0;
    bool listOpen = false;         // the list was drawn open in the last frame
    bool pressClosedList = false;  // the current press on the control began with the list open
};
