/*
 * Keeps the ranges in one static table, because ImGui's atlas holds on to the pointer it is given.
 */
#include "platform/ui/UiFontGlyphs.h"

namespace {
constexpr ImWchar table[] = {VORTELLE_UI_FONT_RANGES, 0};
}  // namespace

const ImWchar* UiFontGlyphs::ranges() { return table; }

bool UiFontGlyphs::covers(unsigned codePoint) {
    for (const ImWchar* range = table; range[0]; range += 2)
        if (codePoint >= range[0] && codePoint <= range[1]) return true;
    return false;
}
