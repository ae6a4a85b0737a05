// The PNG decoder that reduces while it reads, on files libpng writes in each colour layout: the
// reduced picture matches a full decode scaled down, plain or interlaced, and a damaged file is
// refused with a reason.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <functional>

#include "platform/media/ImageFile.h"
#include "platform/media/PngDecoder.h"
#include "platform/media/StbPicture.h"

namespace {

// The three ints go straight into png_set_IHDR, so they take libpng's own constants. Keep bitDepth
// at 8 or 16: writePng divides it by 8 to size its samples, and smaller depths would give rows of
// zero bytes.
struct Layout {
    const char* name;
    int colorType, bitDepth, interlace;
};

// A PNG of `width` × `height` whose pixels are a red and green ramp, in the given layout.
std::vector<std::uint8_t> writePng(int width, int height, const Layout& layout) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands its output over in pieces. The lambda captures nothing, so it converts to a
    // plain function pointer, and it finds `out` again through the io pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType, layout.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (layout.bitDepth == 16) png_set_swap(png);  // rows below are little-endian 16-bit
    const int channels = png_get_channels(png, info), bytesPerSample = layout.bitDepth / 8;
    std::vector<std::vector<std::uint8_t>> rows(height, std::vector<std::uint8_t>(width * channels * bytesPerSample));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Red at x = 450 of 900 is 255 × 450 / 900 = 127. In the grey alpha layout channel
                // 1 is the alpha, so there the vertical ramp runs from transparent at the top to
                // nearly opaque at the bottom.
                const int value = c == 0 ? 255 * x / width : c == 1 ? 255 * y / height : c == 2 ? 60 : 255;
                // A 16-bit sample repeats the value in both bytes: 127 becomes 0x7F7F, whose high
                // byte is 127 again.
                for (int b = 0; b < bytesPerSample; ++b)
                    rows[y][(x * channels + c) * bytesPerSample + b] = static_cast<std::uint8_t>(value);
            }
        pointers.push_back(rows[y].data());
    }
    // Adam7 goes over the picture in seven passes, so libpng needs all the rows at once here.
    // `rows` got its full size up front, which keeps the collected pointers valid.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Averages over every sample, alpha included. `b` must hold at least as many samples as `a`, and
// `a` must not be empty.
double meanDifference(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
    return sum / a.pixels.size();
}

}  // namespace

TEST(PngDecoder, ReducesEveryColourLayoutLikeAFullDecodeScaledDown) {
    for (Layout layout : {Layout{"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE},
                          Layout{"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE},
                          Layout{"rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE},
                          Layout{"rgba 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE},
                          Layout{"rgb interlaced", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7},
                          Layout{"rgba 16-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_ADAM7}}) {
        const auto bytes = writePng(900, 500, layout);
        for (int channels : {3, 4}) {
            std::string error;
            auto reduced = PngDecoder::decode(bytes, 160, channels, &error);
            ASSERT_TRUE(reduced) << layout.name << ": " << error;
            EXPECT_EQ(reduced->width, 160) << layout.name;
            EXPECT_EQ(reduced->height, 89) << layout.name;  // 500 × 160 / 900, rounded
            EXPECT_EQ(reduced->channels, channels);
            auto full = ImageFile::scaled(*StbPicture::decode(bytes, channels, &error), 160);
            // Stops before meanDifference would index past the shorter picture.
            ASSERT_EQ(full.pixels.size(), reduced->pixels.size());
            // The mean lets small rounding differences between the two scalers pass, yet catches
            // real faults: red and blue swapped in a three-channel rgb picture would give about
            // 54.
            EXPECT_LT(meanDifference(*reduced, full), 4.0) << layout.name << " " << channels;
        }
    }
}

// Unreduced, every pixel comes through as it is stored, also from the sparse passes of a file too
// small to fill all seven (libpng skips the empty ones).
TEST(PngDecoder, InterlacedFilesOfAnySizeDecodeExactly) {
    // 1 × 1 fills only the first pass, 3 × 2 leaves out passes 2, 3 and 5, 2 × 9 leaves out 2 and
    // 4, and 37 × 23 fills all seven.
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {2, 9}, {37, 23}}) {
        const auto bytes = writePng(w, h, {"adam7", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7});
        std::string error;
        // A largest side of 0 asks for no reduction.
        auto ours = PngDecoder::decode(bytes, 0, 4, &error);
        ASSERT_TRUE(ours) << w << "x" << h << ": " << error;
        auto reference = StbPicture::decode(bytes, 4, &error);
        ASSERT_TRUE(reference);
        EXPECT_EQ(ours->width, w);
        EXPECT_EQ(ours->height, h);
        EXPECT_EQ(ours->pixels, reference->pixels) << w << "x" << h;
    }
}

TEST(PngDecoder, RefusesDamagedFilesWithAReason) {
    for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
        const auto bytes = writePng(400, 300, {"rgb", PNG_COLOR_TYPE_RGB, 8, interlace});
        // The signature alone, then a cut shortly after the 25-byte header chunk that ends at byte
        // 33, then one halfway through the file.
        for (std::size_t length : {std::size_t{8}, std::size_t{60}, bytes.size() / 2}) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            std::string error;
            EXPECT_FALSE(PngDecoder::decode(cut, 100, 4, &error)) << length;
            EXPECT_FALSE(error.empty()) << length;
        }
        std::vector<std::uint8_t> damaged = bytes;
        // Starting at byte 100 leaves the signature and header intact, so the refusal has to come
        // from the data after them. XOR with a nonzero value changes every byte it touches.
        for (std::size_t i = 100; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
        EXPECT_FALSE(PngDecoder::decode(damaged, 100, 4));
    }
}
