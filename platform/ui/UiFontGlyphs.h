// The characters the interface font is rasterized for: the build's list (cmake/UiFont.cmake) of
// ranges, which the web build also subsets the font file to. Anything outside draws as U+FFFD.
// Called by UiSystem when it builds the font atlas, and by the test that the built-in texts fit.
#pragma once
#include <imgui.h>

namespace UiFontGlyphs {
// Pairs of first and last code point, ending with 0, as ImGui's font atlas takes them.
const ImWchar* ranges();
// Whether `codePoint` lies in one of the ranges.
bool covers(unsigned codePoint);
}  // namespace UiFontGlyphs
