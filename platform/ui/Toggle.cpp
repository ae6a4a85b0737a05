/*
 * Keeps an on/off state and draws it as a switch, flipping it through setIsOn() when pressed.
 * Drawing finishes before the flip, because the event may rebuild the tree around the control.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/UiStyle.h"

void Toggle::setIsOn(bool value) {
    if (value == on) return;
    on = value;
    fire(onValueChanged, on);
}

void Toggle::draw(const UiDrawContext& context) {
    const UiRect& r = context.rect;
    if (!UiStyle::place(r)) return;
    ImGui::BeginDisabled(!interactable);
    bool pressed = ImGui::InvisibleButton("##toggle", ImVec2(r.width, r.height));
    // A switch, right-aligned, as tall as 60 % of the row and twice as wide.
    float h = std::min(r.height * 0.6f, r.width * 0.5f), w = h * 2;
    ImVec2 a(r.x + r.width - w, r.y + (r.height - h) * 0.5f), b(a.x + w, a.y + h);
    ImDrawList* list = ImGui::GetWindowDrawList();
    UiStyle::fillRect(list, a, b, UiStyle::u32(on ? UiStyle::accent : UiStyle::control), h * 0.5f);
    float knobX = on ? b.x - h * 0.5f : a.x + h * 0.5f;
    UiStyle::fillCircle(list, ImVec2(knobX, a.y + h * 0.5f), h * 0.4f, UiStyle::u32(UiStyle::text));
    ImGui::EndDisabled();
    if (pressed) setIsOn(!on);
}
