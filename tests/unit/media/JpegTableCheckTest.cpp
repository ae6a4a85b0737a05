// Crafted JPEGs whose Huffman tables declare more than 256 codes overflow stb_image's tables, and
// one whose scan uses tables it never defined makes stb read them uninitialised; the picture path
// refuses them before stb reads a byte, while real JPEGs (baseline, progressive with
// tables between scans, subsampled, grey) still load. The pictures are the picture fuzzer's seeds.
#include <gtest/gtest.h>

#include "platform/media/Gallery.h"

namespace {
const std::filesystem::path pictures = std::filesystem::path(VORTELLE_SOURCE_DIR) / "tests/fuzz/corpus/pictures";
}

TEST(JpegTableCheck, OverlongOrUndefinedHuffmanTablesAreRefusedAndRealJpegsStillLoad) {
    std::string error;
    // The second and third hide their table behind padding or fill bytes, which the decoder skips.
    for (const char* name : {"huffman-overflow.jpg", "huffman-overflow-after-padding.jpg", "huffman-overflow-after-fill.jpg",
                             "huffman-undefined-table.jpg"}) {
        EXPECT_FALSE(Gallery::loadImage(pictures / name, 1024, &error)) << name;
        EXPECT_EQ(error, "not a readable picture") << name;
    }

    for (const char* name : {"baseline.jpg", "progressive.jpg", "subsampled.jpg", "grey.jpg"}) {
        auto image = Gallery::loadImage(pictures / name, 1024, &error);
        ASSERT_TRUE(image) << name << ": " << error;
        EXPECT_EQ(image->width, 16) << name;
        EXPECT_EQ(image->height, 12) << name;
    }
}
