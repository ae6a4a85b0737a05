// A one-line text input (the preset name). A press on it gives it the keyboard; every key and
// text event then reaches it in order, however short (a phone's keyboard presses and releases
// Backspace within one frame). The text is kept as typed, whole UTF-8 characters; what the font
// cannot draw shows as its missing-glyph box. At characterLimit characters it takes no more and
// shows its count in the warning colour. onValueChanged runs on every change of the text, by
// typing or by setText(); onSubmit when Enter is pressed in it; onEndEdit when the user leaves it
// after editing or presses Enter. setTextWithoutNotify() only shows a text.
// Main thread only; UiSystem hands it the keyboard's events (takeKeyboard) and its events run
// inside UiSystem::draw or inside setText().
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UiControl.h"

union SDL_Event;

class TextField : public UiControl {
public:
    std::function<void(const std::string& text)> onValueChanged;  // single target
    std::function<void(const std::string& text)> onSubmit;        // single target: Enter
    std::function<void(const std::string& text)> onEndEdit;       // single target
    std::string placeholder;  // shown dimmed while the text is empty
    size_t characterLimit = 64;  // characters (code points), not bytes
    float fontSize = 18;      // units

    ~TextField() override;

    const std::string& text() const { return current; }
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    void endEdit();  // as the user leaving the field

    bool hasKeyboard() const;
    bool atLimit() const { return limitShown; }

    // UiSystem: while a field has the keyboard it takes every key and text event (true); it
    // handles them in its next draw, in order. False when no field has the keyboard.
    static bool takeKeyboard(const SDL_Event& event);
    static bool anyHasKeyboard();
    // UiSystem, after drawing: a field that was not drawn this frame (its menu closed) lets go.
    static void afterFrame();

    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<TextField>(*this); }

private:
    struct Typed {
        bool isText = false;
        int key = 0;       // SDL keycode of a key press
        int modifiers = 0;  // SDL key modifiers of it
        std::string text;  // UTF-8 of a text event
    };

    static std::vector<Typed>& pending();
    std::string limited(const std::string& text) const;
    void insert(const std::string& typed);
    void handle(const Typed& typed);
    void letGo();
    size_t caretFromX(float x, float textLeft) const;

    std::string current;
    size_t caret = 0;          // byte offset, always at a character boundary
    float scroll = 0;          // pixels the text is moved left so that the caret stays in view
    bool edited = false;       // changed since it got the keyboard
    bool limitShown = false;   // a character was refused at the limit, and the text is still full
    bool drawnThisFrame = false;
    float fontPixels = 18;     // of the last draw, for placing the caret from a press
};
