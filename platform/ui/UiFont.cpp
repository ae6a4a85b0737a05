#include "platform/ui/UiFont.h"

#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/ui/UiFontGlyphs.h"

// ImGui's own copy of stb_truetype, private to this file: it draws the box the font keeps for
// characters it has not got, which ImGui's loader never asks for.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <imstb_truetype.h>

namespace {
// ImGui decodes a character beyond its 16-bit range (an emoji) as this one and draws the fallback
// for any it lacks; the box takes this place, so both show it.
constexpr ImWchar replacement = 0xFFFD;
}  // namespace

void UiFont::load(float pixels) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    // Read in one go, not byte by byte: the font comes again with every change of interface scale.
    static std::vector<std::uint8_t> bytes;  // the atlas keeps pointing at them
    bytes = Resources::bytes("fonts/UiFont", {".ttf"}).value_or(std::vector<std::uint8_t>{});
    ImFont* font = nullptr;
    if (!bytes.empty()) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        font = atlas.AddFontFromMemoryTTF(bytes.data(), int(bytes.size()), pixels, &config, UiFontGlyphs::ranges());
    }
    if (!font) {
        ImFontConfig config;
        config.SizePixels = pixels;
        atlas.AddFontDefault(&config);
        return;
    }
    // Glyph 0 of a TrueType font is its missing-glyph box, laid out as ImGui lays out the others.
    stbtt_fontinfo info;
    int box = -1;
    float scale = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        scale = stbtt_ScaleForPixelHeight(&info, pixels);
        int ascent = 0, descent = 0, gap = 0, advance = 0, bearing = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        stbtt_GetGlyphHMetrics(&info, 0, &advance, &bearing);
        stbtt_GetGlyphBitmapBox(&info, 0, scale, scale, &x0, &y0, &x1, &y1);
        float top = std::floor(float(ascent) * scale + (ascent > 0 ? 1.0f : -1.0f));
        if (x1 > x0 && y1 > y0)
            box = atlas.AddCustomRectFontGlyph(font, replacement, x1 - x0, y1 - y0, float(advance) * scale,
                                               ImVec2(float(x0), float(y0) + std::round(top)));
    }
    atlas.Build();
    if (box < 0) return;
    unsigned char* pixelsA8 = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixelsA8, &width, &height);
    const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(box);
    if (pixelsA8 && rect && rect->IsPacked())
        stbtt_MakeGlyphBitmap(&info, pixelsA8 + rect->Y * width + rect->X, x1 - x0, y1 - y0, width, scale, scale, 0);
}
