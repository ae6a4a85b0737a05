/*
 * Fills the panel's rectangle with its colour, turning the corner radius from units into pixels;
 * an empty rectangle draws nothing.
 */
#include "platform/ui/Panel.h"

#include "platform/ui/UiStyle.h"

void Panel::draw(const UiDrawContext& context) {
    if (context.rect.empty()) return;
    UiStyle::fillRect(ImGui::GetWindowDrawList(), UiStyle::min(context.rect), UiStyle::max(context.rect),
                                              UiStyle::u32(color), rounding * context.pixelsPerUnit);
}
