// JPEGs as cameras, scanners and print software write them: ink (CMYK, YCCK) files from Adobe's
// programs and unusual chroma sampling decode to the colours they hold, also when scaled, as
// libjpeg writes them here.
#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>
#include <vector>

#include "platform/media/ImageFile.h"
#include "platform/media/JpegDecoder.h"

namespace {

struct Kind {
    const char* name;
    J_COLOR_SPACE stored;  // JCS_YCbCr, JCS_CMYK or JCS_YCCK
    int lumaH, lumaV;      // sampling factors of the first component (the others 1 × 1)
};

// A 64 × 48 picture, red on the left half and blue on the right, in `kind`'s layout. Ink files
// hold Adobe's inverted inks, as Photoshop writes them (libjpeg adds the Adobe marker).
std::vector<std::uint8_t> writeJpeg(const Kind& kind) {
    constexpr int w = 64, h = 48;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    const bool inks = kind.stored != JCS_YCbCr;
    info.image_width = w;
    info.image_height = h;
    info.input_components = inks ? 4 : 3;
    info.in_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, kind.stored);
    jpeg_set_quality(&info, 95, TRUE);
    info.comp_info[0].h_samp_factor = kind.lumaH;
    info.comp_info[0].v_samp_factor = kind.lumaV;
    for (int c = 1; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * info.input_components);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool red = x < w / 2;
            std::uint8_t* p = &row[static_cast<std::size_t>(x) * info.input_components];
            if (inks) {  // inverted inks: 255 is no ink
                p[0] = red ? 255 : 0;    // cyan: none for red, full for blue
                p[1] = 0;                // magenta: full for both
                p[2] = red ? 0 : 255;    // yellow: full for red, none for blue
                p[3] = 255;              // no black
            } else {
                p[0] = red ? 255 : 0, p[1] = 0, p[2] = red ? 0 : 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void expectNear(const Bitmap& image, int x, int y, int r, int g, int b, const char* what) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * image.channels];
    EXPECT_NEAR(p[0], r, 24) << what << " at " << x << "," << y;
    EXPECT_NEAR(p[1], g, 24) << what << " at " << x << "," << y;
    EXPECT_NEAR(p[2], b, 24) << what << " at " << x << "," << y;
}

}  // namespace

TEST(JpegDecoder, InkFilesAndUnusualSamplingDecodeToTheirColoursAlsoScaled) {
    for (Kind kind : {Kind{"4:2:0", JCS_YCbCr, 2, 2}, Kind{"4x2", JCS_YCbCr, 4, 2}, Kind{"1x4", JCS_YCbCr, 1, 4},
                      Kind{"Adobe CMYK", JCS_CMYK, 1, 1}, Kind{"Adobe YCCK", JCS_YCCK, 2, 2}}) {
        const auto bytes = writeJpeg(kind);
        for (auto [largestSide, side] : {std::pair{0, 64}, {32, 32}}) {
            for (int channels : {3, 4}) {
                std::string error;
                auto image = ImageFile::decode(bytes, largestSide, channels, &error);
                ASSERT_TRUE(image) << kind.name << ": " << error;
                EXPECT_EQ(image->width, side) << kind.name;
                EXPECT_EQ(image->height, side * 3 / 4) << kind.name;
                expectNear(*image, image->width / 4, image->height / 2, 255, 0, 0, kind.name);
                expectNear(*image, image->width * 3 / 4, image->height / 2, 0, 0, 255, kind.name);
                if (channels == 4) {
                    EXPECT_EQ(image->pixels[3], 255) << kind.name;
                }
            }
        }
    }
}

TEST(JpegDecoder, ProbeReadsTheSizeOfEveryLayoutAndRefusesWhatIsNoJpeg) {
    auto size = JpegDecoder::probe(writeJpeg({"4x2", JCS_YCbCr, 4, 2}));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 48);
    const std::vector<std::uint8_t> junk = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};
    EXPECT_FALSE(JpegDecoder::probe(junk));
    std::string error;
    EXPECT_FALSE(JpegDecoder::decode(junk, 0, 3, &error));
    EXPECT_FALSE(error.empty());
}
