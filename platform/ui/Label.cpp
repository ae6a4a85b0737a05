/*
 * Measures the text first, then shrinks it if needed, aligns it and draws it clipped to its
 * rectangle.
 */
#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ui/UiStyle.h"

void Label::draw(const UiDrawContext& context) {
    if (text.empty() || context.rect.empty()) return;
    ImFont* font = ImGui::GetFont();
    float size = fontSize * context.pixelsPerUnit;
    const UiRect& r = context.rect;
    float wrapWidth = wrap ? r.width : 0.0f;
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.c_str());
    if (!wrap && extent.x > r.width && smallestShare < 1) {
        // A text 160 wide in 100 pixels needs a share of 0.625; with smallestShare 0.8 it stops at
        // 0.8 and the rest is clipped.
        float share = std::max(smallestShare, r.width / extent.x);
        size *= share;
        // Measured again because the alignment below depends on the final extent.
        extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    }
    float x = r.x;
    if (align == Align::Center) x += (r.width - extent.x) * 0.5f;
    if (align == Align::Right) x += r.width - extent.x;
    float y = r.y + (r.height - extent.y) * 0.5f;
    ImVec4 clip(r.x, r.y, r.x + r.width, r.y + r.height);
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(x, y), UiStyle::u32(color), text.c_str(), nullptr,
                                        wrapWidth, &clip);
}
