// The look of the interface: dark translucent panels, one accent colour, rounded corners, all in
// interface units. Internal to platform/ui: only the controls' drawing code includes it (it speaks
// Dear ImGui's types). Colours go through ImGui::GetColorU32, so a panel's fade applies to them.
#pragma once
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/sys/Text.h"

#include "platform/sys/Color.h"
#include "platform/ui/UiRect.h"

class UiStyle {
public:
    static constexpr float fontSize = 18;        // units: the default label size
    static constexpr float rounding = 8;         // units: corner radius of panels and controls
    static constexpr Color panel{0.05f, 0.06f, 0.09f, 0.78f};
    static constexpr Color popup{0.08f, 0.09f, 0.13f, 1.0f};   // lists and dialogs: nothing shows through
    static constexpr Color popupEdge{0.30f, 0.34f, 0.44f, 1.0f};
    static constexpr float disabledAlpha = 0.4f;  // a control that takes no input, and its caption
    static constexpr float textPadding = 10;     // units between a control's edge and its text
    static constexpr Color control{0.16f, 0.18f, 0.24f, 0.92f};
    static constexpr Color controlActive{0.24f, 0.27f, 0.36f, 0.96f};
    static constexpr Color accent{0.30f, 0.72f, 0.95f, 1.0f};
    static constexpr Color text{0.93f, 0.95f, 0.98f, 1.0f};
    static constexpr Color textDim{0.62f, 0.66f, 0.74f, 1.0f};

    static ImU32 u32(const Color& c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }
    static ImVec2 min(const UiRect& r) { return {r.x, r.y}; }
    static ImVec2 max(const UiRect& r) { return {r.x + r.width, r.y + r.height}; }
    // A filled rectangle with rounded corners, and a filled circle. ImGui 1.86 divides by zero on a
    // corner or circle radius between 0 and a millionth of a pixel (a slider's bar just over its
    // rounding wide, a row shrinking to nothing): radii under half a pixel draw square or nothing.
    static void fillRect(ImDrawList* list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding) {
        rounding = std::min({rounding, std::fabs(b.x - a.x) * 0.5f - 1, std::fabs(b.y - a.y) * 0.5f - 1});
        list->AddRectFilled(a, b, colour, rounding >= 0.5f ? rounding : 0.0f);
    }
    static void fillCircle(ImDrawList* list, ImVec2 centre, float radius, ImU32 colour) {
        if (radius >= 0.5f) list->AddCircleFilled(centre, radius, colour);
    }
    // Places the next ImGui item on the rectangle; false when there is nothing to place.
    static bool place(const UiRect& r) {
        if (r.empty()) return false;
        ImGui::SetCursorScreenPos(min(r));
        return true;
    }
    // The text as it fits into `width` pixels at `size`: cut after a whole character and ended
    // with "…" when it is wider.
    static std::string fitted(const std::string& text, float size, float width) {
        ImFont* font = ImGui::GetFont();
        const char* begin = text.c_str();
        const char* end = begin + text.size();
        if (font->CalcTextSizeA(size, FLT_MAX, 0, begin, end).x <= width) return text;
        static const char* const dots = "\xE2\x80\xA6";
        const char* cut = begin;
        font->CalcTextSizeA(size, std::max(0.0f, width - font->CalcTextSizeA(size, FLT_MAX, 0, dots).x), 0, begin, end, &cut);
        size_t keep = size_t(cut - begin);
        while (!Text::startsCharacter(text, keep)) --keep;
        while (keep > 0 && text[keep - 1] == ' ') --keep;
        return text.substr(0, keep) + dots;
    }
    // Scales the window font so that ImGui's own widgets draw text of `units` at this density.
    static void fontFor(float units, float pixelsPerUnit) {
        float base = ImGui::GetFont()->FontSize;
        ImGui::SetWindowFontScale(base > 0 ? units * pixelsPerUnit / base : 1.0f);
    }
};
