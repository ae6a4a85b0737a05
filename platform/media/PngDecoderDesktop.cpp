#include "platform/media/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (reader->size - reader->at < count) png_error(png, "the file ends early");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += count;
}

void quietWarning(png_structp, png_const_charp) {}

// Keeps libpng's message for the caller instead of printing it, then jumps back.
void keepError(png_structp png, png_const_charp message) {
    auto* kept = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(kept, 128, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// The running sums of one band of input rows that make one output row.
struct Band {
    int width = 0, height = 0, channels = 0;  // output picture
    int sourceWidth = 0, sourceHeight = 0;
    std::vector<int> columnOf;                 // input column -> output column
    std::vector<std::uint32_t> columnCount;    // input columns per output column
    std::vector<std::uint32_t> sums;           // one output row, all channels
    std::uint32_t rows = 0;                    // input rows summed into `sums`
    int outputRow = 0;

    void prepare() {
        columnOf.resize(static_cast<std::size_t>(sourceWidth));
        columnCount.assign(static_cast<std::size_t>(width), 0);
        for (int x = 0; x < sourceWidth; ++x) {
            columnOf[x] = static_cast<int>(static_cast<long long>(x) * width / sourceWidth);
            ++columnCount[columnOf[x]];
        }
        sums.assign(static_cast<std::size_t>(width) * channels, 0);
    }

    int rowFor(int sourceRow) const {
        return static_cast<int>(static_cast<long long>(sourceRow) * height / sourceHeight);
    }

    void add(const std::uint8_t* row) {
        for (int x = 0; x < sourceWidth; ++x) {
            std::uint32_t* sum = &sums[static_cast<std::size_t>(columnOf[x]) * channels];
            for (int c = 0; c < channels; ++c) sum[c] += row[x * channels + c];
        }
        ++rows;
    }

    void emit(std::uint8_t* out) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t count = std::max<std::uint32_t>(1, columnCount[x] * rows);
            for (int c = 0; c < channels; ++c) {
                std::uint32_t& sum = sums[static_cast<std::size_t>(x) * channels + c];
                out[x * channels + c] = static_cast<std::uint8_t>((sum + count / 2) / count);
                sum = 0;
            }
        }
        rows = 0;
        ++outputRow;
    }
};

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool PngDecoder::isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<Bitmap> PngDecoder::decodeReduced(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                               bool& interlaced, std::string* error) {
    interlaced = false;
    if (!isPng(bytes) || largestSide <= 0 || (channels != 3 && channels != 4)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    // libpng reports errors by longjmp: every object with a destructor lives before setjmp, so the
    // jump skips none of them.
    Bitmap image;
    Band band;
    std::vector<std::uint8_t> row;
    Reader reader{bytes.data(), bytes.size(), 0};
    // Static storage: a local written between setjmp and longjmp would be indeterminate after it.
    thread_local char message[128];
    message[0] = '\0';
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, keepError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        setError(error, "the PNG decoder cannot start");
        return std::nullopt;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        setError(error, std::string("picture cannot be decoded: ") + message);
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, readBytes);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        interlaced = true;
        return std::nullopt;
    }
    png_set_expand(png);  // palette and low bit depths to 8-bit, transparency to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (channels == 4) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    else png_set_strip_alpha(png);
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * channels)
        png_error(png, "unexpected row layout");

    const int longer = std::max(width, height);
    const double factor = longer > largestSide ? static_cast<double>(largestSide) / longer : 1.0;
    band.width = std::max(1, static_cast<int>(std::lround(width * factor)));
    band.height = std::max(1, static_cast<int>(std::lround(height * factor)));
    band.channels = channels;
    band.sourceWidth = width;
    band.sourceHeight = height;
    band.prepare();
    row.resize(static_cast<std::size_t>(width) * channels);
    image = Bitmap{band.width, band.height, channels, {}};
    image.pixels.resize(static_cast<std::size_t>(band.width) * band.height * channels);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        band.add(row.data());
        if (y + 1 == height || band.rowFor(y + 1) != band.outputRow)
            band.emit(&image.pixels[static_cast<std::size_t>(band.outputRow) * band.width * channels]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}
