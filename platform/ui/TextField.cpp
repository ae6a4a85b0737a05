/*
 * Edits one line of UTF-8 text from queued SDL events and draws it with its caret. One field at a
 * time owns the keyboard: takeKeyboard() queues events for it, and its next draw() passes them to
 * handle(), which changes the text through insert() and setText(). afterFrame() must run once the
 * fields have been drawn, because it takes the keyboard from an owner whose draw did not mark it.
 * The owner pointer and the queue are shared by all fields, so whatever changes the owner also
 * empties the queue.
 */
#include "platform/ui/TextField.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/engine/Host.h"
#include "platform/sys/Text.h"
#include "platform/ui/UiStyle.h"

namespace {
// The field that receives key and text events, or null. The destructor resets it, so it does not
// outlive its field.
TextField* keyboardOwner = nullptr;

constexpr Color warning{0.98f, 0.62f, 0.35f, 1.0f};
}  // namespace

// Key and text events for the owner, in the order they came, until its next draw.
std::vector<TextField::Typed>& TextField::pending() {
    static std::vector<Typed> events;
    return events;
}

TextField::~TextField() {
    // Unlike letGo(), this drops the keyboard without running onEndEdit.
    if (keyboardOwner == this) {
        keyboardOwner = nullptr;
        pending().clear();
    }
}

bool TextField::hasKeyboard() const { return keyboardOwner == this; }
bool TextField::anyHasKeyboard() { return keyboardOwner != nullptr; }

bool TextField::takeKeyboard(const SDL_Event& event) {
    if (!keyboardOwner) return false;
    switch (event.type) {
    case SDL_KEYDOWN:
        pending().push_back({false, int(event.key.keysym.sym), int(event.key.keysym.mod), {}});
        return true;
    case SDL_TEXTINPUT:
        pending().push_back({true, 0, 0, event.text.text});
        return true;
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
        return true;  // the press did the work
    default:
        return false;
    }
}

void TextField::afterFrame() {
    // letGo() may run a handler and clears the owner, hence the second test before the flag is
    // reset for the next frame.
    if (keyboardOwner && !keyboardOwner->drawnThisFrame) keyboardOwner->letGo();
    if (keyboardOwner) keyboardOwner->drawnThisFrame = false;
}

void TextField::letGo() {
    if (keyboardOwner != this) return;
    keyboardOwner = nullptr;
    pending().clear();
    // Cleared before the handler runs, so one edit is reported once even if the handler comes back
    // here.
    bool wasEdited = std::exchange(edited, false);
    if (wasEdited) endEdit();
}

std::string TextField::limited(const std::string& text) const {
    size_t end = 0;
    // Steps over whole characters, so the cut never splits one: with a limit of 2, a text of a
    // one-byte, a two-byte and a one-byte character ends at byte 3.
    for (size_t n = 0; end < text.size() && n < characterLimit; ++n) end = Text::nextCharacter(text, end);
    return text.substr(0, end);
}

void TextField::setText(const std::string& text) {
    std::string next = limited(text);
    // The new text may be shorter or have other character boundaries, so the caret is pulled
    // inside it and then back to the start of a character.
    caret = std::min(caret, next.size());
    while (!Text::startsCharacter(next, caret)) --caret;
    // The warning goes away as soon as there is room for another character, even if the text turns
    // out unchanged.
    if (Text::characterCount(next) < characterLimit) limitShown = false;
    if (next == current) return;
    current = next;
    fire(onValueChanged, current);
}

void TextField::setTextWithoutNotify(const std::string& text) {
    current = limited(text);
    caret = current.size();
    limitShown = false;
}

void TextField::endEdit() { fire(onEndEdit, current); }

void TextField::insert(const std::string& typed) {
    std::string next = current;
    // The inner minimum keeps the unsigned subtraction from wrapping when characterLimit was
    // lowered below the present length: a limit of 64 with 70 characters gives 0.
    size_t at = caret, room = characterLimit - std::min(characterLimit, Text::characterCount(current));
    for (size_t i = 0; i < typed.size();) {
        size_t end = Text::nextCharacter(typed, i);
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        bool control = lead < 0x20 || lead == 0x7F;  // a pasted line break or tab is no part of a name
        if (!control) {
            if (room == 0) {
                // What fitted before this point is kept: pasting three characters into a field
                // with room for two inserts two and raises the warning.
                limitShown = true;
                break;
            }
            next.insert(at, typed, i, end - i);
            at += end - i;
            --room;
        }
        i = end;
    }
    if (next == current) return;
    // Set before setText(), which checks the caret against the new text and then runs the handler.
    caret = at;
    edited = true;
    setText(next);
}

void TextField::handle(const Typed& typed) {
    if (typed.isText) {
        insert(typed.text);
        return;
    }
    // GUI is the Command key on a Mac, so both paste shortcuts work.
    bool command = (typed.modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (typed.key) {
    case SDLK_BACKSPACE:
        if (caret > 0) {
            size_t from = Text::previousCharacter(current, caret);
            std::string next = current;
            next.erase(from, caret - from);
            caret = from;
            edited = true;
            setText(next);
        }
        return;
    case SDLK_DELETE:
        if (caret < current.size()) {
            std::string next = current;
            next.erase(caret, Text::nextCharacter(current, caret) - caret);
            edited = true;
            setText(next);
        }
        return;
    case SDLK_LEFT: caret = Text::previousCharacter(current, caret); return;
    case SDLK_RIGHT: caret = Text::nextCharacter(current, caret); return;
    case SDLK_HOME:
    case SDLK_UP: caret = 0; return;
    case SDLK_END:
    case SDLK_DOWN: caret = current.size(); return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
        // Stops letGo() from reporting the edit, since endEdit() below does so even when nothing
        // was changed. The handlers then run with the keyboard already released, onEndEdit before
        // onSubmit.
        edited = false;
        letGo();
        endEdit();
        fire(onSubmit, current);
        return;
    }
    // Leaves the typed text in place; onEndEdit runs if it was edited.
    case SDLK_ESCAPE: letGo(); return;
    case SDLK_v:
        // Without the modifier the key does nothing here, because the letter arrives as a text
        // event of its own.
        if (command)
            if (char* clip = SDL_GetClipboardText()) {
                std::string pasted = clip;
                SDL_free(clip);
                insert(pasted);
            }
        return;
    default: return;
    }
}

// Measures the text up to each character boundary and takes the nearest one: with boundaries at 0,
// 10 and 18 pixels, a press at 13 puts the caret at 10. The end of the text is a candidate too, as
// the loop tests for it after measuring.
size_t TextField::caretFromX(float x, float textLeft) const {
    ImFont* font = ImGui::GetFont();
    size_t best = 0;
    float bestDistance = FLT_MAX;
    for (size_t i = 0;; i = Text::nextCharacter(current, i)) {
        float at = textLeft - scroll + font->CalcTextSizeA(fontPixels, FLT_MAX, 0, current.c_str(), current.c_str() + i).x;
        if (std::fabs(at - x) < bestDistance) {
            bestDistance = std::fabs(at - x);
            best = i;
        }
        if (i >= current.size()) break;
    }
    return best;
}

void TextField::draw(const UiDrawContext& context) {
    const UiRect& r = context.rect;
    // Returning here leaves drawnThisFrame false, so afterFrame() takes the keyboard from a field
    // that was not placed.
    if (!UiStyle::place(r)) return;
    drawnThisFrame = true;
    float ppu = context.pixelsPerUnit;
    ImFont* font = ImGui::GetFont();
    // Must be set before caretFromX() below, which measures with it.
    fontPixels = fontSize * ppu;
    float pad = UiStyle::textPadding * ppu;
    float textLeft = r.x + pad;

    ImGui::InvisibleButton("##text", ImVec2(std::max(1.0f, r.width), std::max(1.0f, r.height)));
    bool pressedHere = ImGui::IsItemActivated();
    if (interactable && pressedHere) {
        // The former owner finishes its edit first, and its waiting events are dropped rather than
        // typed into this field.
        if (keyboardOwner && keyboardOwner != this) keyboardOwner->letGo();
        if (keyboardOwner != this) {
            keyboardOwner = this;
            pending().clear();
            edited = false;
        }
        // Also runs for a field that already has the keyboard: a press then just moves the caret.
        caret = caretFromX(ImGui::GetIO().MousePos.x, textLeft);
    } else if (hasKeyboard() && (ImGui::IsMouseClicked(0) || !interactable)) {
        letGo();  // a press anywhere else
    }
    if (hasKeyboard()) {
        // Handlers may take the keyboard away (Enter saves and the menu is built again).
        std::vector<Typed> events;
        // Emptying the shared queue first lets letGo() clear it without touching the list being
        // walked here.
        events.swap(pending());
        for (const Typed& event : events) {
            handle(event);
            // Events after the one that released the keyboard are dropped.
            if (!hasKeyboard()) break;
        }
    }

    ImDrawList* list = ImGui::GetWindowDrawList();
    float alpha = interactable ? 1.0f : UiStyle::disabledAlpha;
    auto colour = [alpha](Color c) {
        c.a *= alpha;
        return UiStyle::u32(c);
    };
    Color frame = hasKeyboard() ? UiStyle::controlActive : UiStyle::control;
    list->AddRectFilled(UiStyle::min(r), UiStyle::max(r), colour(frame), UiStyle::rounding * ppu);
    if (hasKeyboard())
        list->AddRect(UiStyle::min(r), UiStyle::max(r), colour(limitShown ? warning : UiStyle::accent), UiStyle::rounding * ppu,
                      0, std::max(1.0f, ppu));

    // At the limit the field says so: its count, in the warning colour, at its right end.
    float right = r.x + r.width - pad;
    if (limitShown) {
        std::string count = std::to_string(characterLimit) + "/" + std::to_string(characterLimit);
        float w = font->CalcTextSizeA(fontPixels * 0.8f, FLT_MAX, 0, count.c_str()).x;
        list->AddText(font, fontPixels * 0.8f, ImVec2(right - w, r.y + (r.height - fontPixels * 0.8f) * 0.5f), colour(warning),
                      count.c_str());
        // Narrows the space for the text so that it does not run beneath the count.
        right -= w + pad * 0.5f;
    }
    float width = std::max(1.0f, right - textLeft);
    float caretX = font->CalcTextSizeA(fontPixels, FLT_MAX, 0, current.c_str(), current.c_str() + caret).x;
    // Moves the text no further than the caret needs: with 100 pixels of room and the caret at
    // 130, scroll must lie within 30..130. As width is at least 1, the lower bound cannot exceed
    // the upper.
    scroll = std::clamp(scroll, std::max(0.0f, caretX - width), caretX);
    float textTop = r.y + (r.height - fontPixels) * 0.5f;
    ImVec4 clip(textLeft, r.y, right, r.y + r.height);
    if (current.empty()) {
        list->AddText(font, fontPixels, ImVec2(textLeft, textTop), colour(UiStyle::textDim), placeholder.c_str(), nullptr, 0,
                      &clip);
    } else {
        list->AddText(font, fontPixels, ImVec2(textLeft - scroll, textTop), colour(UiStyle::text), current.c_str(), nullptr,
                      0, &clip);
    }
    // The caret blinks on the app's clock, so a picture of a fixed time step always shows the same.
    double now = Host::exists() ? Host::current().time().time : 0;
    // Visible for the first 0.6 of each second; without a Host the time is 0 and the caret stays
    // on.
    if (hasKeyboard() && std::fmod(now, 1.0) < 0.6) {
        float x = textLeft - scroll + caretX;
        list->AddLine(ImVec2(x, textTop), ImVec2(x, textTop + fontPixels), colour(UiStyle::text), std::max(1.0f, ppu * 1.5f));
    }
}
