/*
 * Keeps a name field and its accept button in step: wire() finds both by their place in the row,
 * each edit runs changed() to switch the button, and clickSave() passes the text on and resets the
 * row.
 */
#include "menu/InputAccept.h"

#include "platform/engine/GameObject.h"
#include "platform/sys/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

void InputAccept::wire() {
    if (TextField* text = field()) {
        text->onValueChanged = [this](const std::string&) { changed(); };
        // Enter saves as the button does, and only when the button would.
        text->onSubmit = [this](const std::string&) {
            if (acceptButton && acceptButton->interactable) clickSave();
        };
    }
    GameObject* row = gameObject().parent();
    GameObject* accept = row ? row->findChild("Accept") : nullptr;
    acceptButton = accept ? accept->getComponent<Button>() : nullptr;
    if (acceptButton) {
        acceptButton->onClick = [this] { clickSave(); };
        changed();
    }
}

void InputAccept::changed() {
    TextField* text = field();
    if (acceptButton) acceptButton->interactable = text && !Text::trimmed(text->text()).empty();  // spaces are no name
}

void InputAccept::clickSave() {
    TextField* text = field();
    // Copied before the field is emptied, and handed on as typed: " Sea " keeps its spaces, since
    // trimming serves only the check in changed().
    std::string name = text ? text->text() : std::string();
    if (handler) handler(name);
    if (acceptButton) acceptButton->interactable = false;
    if (text) text->setText("");
}

TextField* InputAccept::field() const { return gameObject().getComponent<TextField>(); }

std::unique_ptr<Component> InputAccept::clone() const {
    auto copy = std::make_unique<InputAccept>(*this);
    // The copied pointer still names the source row's button; wire() finds the copy's own.
    copy->acceptButton = nullptr;
    copy->handler = nullptr;
    return copy;
}
