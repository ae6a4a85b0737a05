/*
 * Lays an invisible ImGui button over the rectangle, paints a rounded fill for it and passes a
 * completed press to click(). A single feedback function, shared by all buttons, runs there ahead
 * of onClick.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiStyle.h"

namespace {
std::function<void()>& clickFeedback() {
    static std::function<void()> feedback;
    return feedback;
}
}  // namespace

void Button::setClickFeedback(std::function<void()> feedback) { clickFeedback() = std::move(feedback); }

void Button::click() {
    if (!interactable) return;
    if (clickFeedback()) clickFeedback()();
    fire(onClick);
}

void Button::draw(const UiDrawContext& context) {
    if (!UiStyle::place(context.rect)) return;
    ImGui::BeginDisabled(!interactable);
    bool pressed = ImGui::InvisibleButton("##button", ImVec2(context.rect.width, context.rect.height));
    Color fill = ImGui::IsItemActive() ? UiStyle::controlActive : color;
    UiStyle::fillRect(ImGui::GetWindowDrawList(), UiStyle::min(context.rect), UiStyle::max(context.rect),
                                              UiStyle::u32(fill), rounding * context.pixelsPerUnit);
    ImGui::EndDisabled();
    // Runs after EndDisabled, so the handlers are called with this button's ImGui state already
    // closed.
    if (pressed) click();
}
