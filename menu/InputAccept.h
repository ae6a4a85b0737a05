// The preset-name row's widget (on the text field "InputField"): the accept button is enabled only
// while the field holds more than spaces; accepting (the button, or Enter in the field) hands the
// text to the menu through `handler`, then
// disables the button and empties the field. The button is the row's child "Accept".
// Main thread only; clickSave runs inside the button's event, and the handler may rebuild the
// menu: this row is released only after the event, so the steps after the call are safe.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"

class Button;
class TextField;

class InputAccept : public Component {
public:
    using OnClickSave = std::function<void(const std::string& text)>;

    Button* acceptButton = nullptr;  // the row's "Accept" button
    OnClickSave handler;             // set by the menu when it builds the row

    // Binds this copy's field and button and disables the button (the row's start).
    void wire();
    void changed();
    void clickSave();

    void awake() override { wire(); }
    std::unique_ptr<Component> clone() const override;

private:
    TextField* field() const;
};
