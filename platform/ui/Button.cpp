#include "platform/ui/Button.h"

#include "platform/ui/UiStyle.h"

void Button::click() {
    if (interactable && onClick) {
        auto handler = onClick;  // a copy: the handler may rebuild the tree that holds this button
        handler();
    }
}

void Button::draw(const UiDrawContext& context) {
    if (!UiStyle::place(context.rect)) return;
    ImGui::BeginDisabled(!interactable);
    bool pressed = ImGui::InvisibleButton("##button", ImVec2(context.rect.width, context.rect.height));
    Color fill = ImGui::IsItemActive() ? UiStyle::controlActive : color;
    ImGui::GetWindowDrawList()->AddRectFilled(UiStyle::min(context.rect), UiStyle::max(context.rect),
                                              UiStyle::u32(fill), rounding * context.pixelsPerUnit);
    ImGui::EndDisabled();
    if (pressed) click();
}
