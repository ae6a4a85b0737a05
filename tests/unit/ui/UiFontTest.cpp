// The interface font in ImGui's atlas (no GL needed to build it): the font's own missing-glyph
// box stands in for what it cannot draw, and long texts are cut with "…" on a character boundary.
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/ui/UiFont.h"
#include "platform/ui/UiStyle.h"

namespace {
// Each test body runs inside an open ImGui frame, so the current font can be looked up and
// measured. TearDown ends the frame before it destroys the context.
struct FontFrame : ::testing::Test {
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(400, 400);
        // A null name keeps ImGui from reading or writing a settings file during the test.
        io.IniFilename = nullptr;
        // The font has to be in the atlas before NewFrame, which sets up the current font that the
        // tests read.
        UiFont::load(18);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
};
}  // namespace

TEST_F(FontFrame, WhatTheFontCannotDrawShowsItsMissingGlyphBox) {
    ImFont* font = ImGui::GetFont();
    // This lookup returns null for an absent glyph, so the box is known to be a real glyph of its
    // own.
    const ImFontGlyph* box = font->FindGlyphNoFallback(0xFFFD);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(font->FallbackGlyph, box) << "characters outside the atlas draw the box";
    EXPECT_EQ(font->FindGlyph(0x4E00), box) << "a character the atlas has not got";
    EXPECT_NE(font->FindGlyphNoFallback(0x2026), nullptr) << "the ellipsis is drawn as itself";
    EXPECT_NE(font->FindGlyphNoFallback(0x03A9), nullptr) << "Greek";
    // The box is drawn into the atlas: it has ink, and a hollow middle.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    // U and V are fractions of the atlas size; multiplying by the size gives pixel positions.
    int x0 = int(box->U0 * width), x1 = int(box->U1 * width), y0 = int(box->V0 * height), y1 = int(box->V1 * height);
    ASSERT_GT(x1 - x0, 3);
    ASSERT_GT(y1 - y0, 3);
    long ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += pixels[y * width + x] > 128;
    // Width plus height is about half of a rectangle's perimeter, a low bar for an outline.
    EXPECT_GT(ink, (x1 - x0) + (y1 - y0)) << "an outline at least";
    EXPECT_LT(pixels[((y0 + y1) / 2) * width + (x0 + x1) / 2], 64) << "hollow";
}

TEST_F(FontFrame, LongTextsEndWithAnEllipsisAndKeepWholeCharacters) {
    const std::string sun = "\xF0\x9F\x8C\x9E";
    struct Case { std::string text; float width; bool cut; };
    const Case cases[] = {{"Calm", 200, false},
                          {"Sunny " + sun + " day with a very long name", 120, true},
                          {"Sunny " + sun + " day", 62, true},  // the cut falls near the emoji
                          {"Grüße aus Köln, ganz lang", 90, true},
                          {"Anything", 1, true}};
    for (const auto& c : cases) {
        std::string shown = UiStyle::fitted(c.text, 18, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        // Checked first because the size is unsigned: subtracting 3 from less would wrap around.
        // The ellipsis is three bytes in UTF-8.
        ASSERT_GE(shown.size(), 3u) << c.text;
        EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6") << c.text;
        std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0) << c.text << ": a beginning of the text";
        // UTF-8 continuation bytes have the form 10xxxxxx. Cutting "Grüße" after three bytes would
        // leave 0xBC next, and 0xBC & 0xC0 is 0x80, so the check would fail.
        EXPECT_TRUE(kept.size() == c.text.size() || (static_cast<unsigned char>(c.text[kept.size()]) & 0xC0) != 0x80)
            << c.text << ": not inside a character";
        // At width 1 not even the ellipsis fits, hence the allowance of 20 pixels.
        EXPECT_LE(ImGui::GetFont()->CalcTextSizeA(18, FLT_MAX, 0, shown.c_str()).x, std::max(c.width, 20.0f)) << c.text;
    }
}
