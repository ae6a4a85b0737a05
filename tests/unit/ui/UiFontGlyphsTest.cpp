#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/resources/Resources.h"
#include "platform/ui/UiFontGlyphs.h"

namespace {

// Decodes UTF-8; a malformed sequence gives U+FFFD for its first byte.
std::u32string decode(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) point = (point << 6) | (text[i + k] & 0x3F);
        out.push_back(point);
        i += length;
    }
    return out;
}

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every character of the built-in documents and of the app's sources (captions, tutorial pages,
// messages) is one the interface font draws, so the web's subset of the font drops none of them.
TEST(UiFontGlyphs, BuiltInTextsUseOnlyCoveredCharacters) {
    const std::filesystem::path source = VORTELLE_SOURCE_DIR;
    int files = 0;
    for (const char* folder : {"settings", "app", "menu", "shell", "media", "input", "simulation", "platform/ui"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            auto extension = entry.path().extension();
            if (extension != ".json" && extension != ".cpp" && extension != ".h") continue;
            ++files;
            for (char32_t point : decode(read(entry.path()))) {
                if (point == '\n' || point == '\r' || point == '\t') continue;
                EXPECT_TRUE(UiFontGlyphs::covers(point))
                    << entry.path().string() << " holds U+" << std::hex << unsigned(point);
            }
        }
    }
    EXPECT_GT(files, 50);
}

// The interface font, rasterized as the interface does it: preset names in Latin, Greek and
// Cyrillic get their own glyphs; other scripts draw as the replacement glyph.
TEST(UiFontGlyphs, AtlasDrawsLatinGreekCyrillicAndFallsBackElsewhere) {
    auto file = Resources::find("fonts/UiFont", {".ttf"});
    ASSERT_TRUE(file);
    ImFontAtlas atlas;
    ImFont* font = atlas.AddFontFromFileTTF(file->string().c_str(), 18, nullptr, UiFontGlyphs::ranges());
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(atlas.Build());
    for (char32_t point : decode("Aä ŵ ơ Ωλά ἀ Жщї № — … € −"))
        EXPECT_NE(font->FindGlyphNoFallback(ImWchar(point)), nullptr) << "U+" << std::hex << unsigned(point);
    EXPECT_EQ(font->FallbackChar, 0xFFFD);
    for (char32_t point : decode("水א"))
        EXPECT_EQ(font->FindGlyphNoFallback(ImWchar(point)), nullptr) << "U+" << std::hex << unsigned(point);
}

}  // namespace
