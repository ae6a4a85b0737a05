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

// Which output column and row each input column and row falls in, and how many fall in each: the
// box filter of a reduction by any factor, the same for a file read row by row or pass by pass.
struct Reduction {
    int width = 0, height = 0, channels = 0;  // output picture
    int sourceWidth = 0, sourceHeight = 0;
    std::vector<int> columnOf, rowOf;                 // input column/row -> output column/row
    std::vector<std::uint32_t> columnCount, rowCount;  // input columns/rows per output column/row

    static void map(int from, int to, std::vector<int>& of, std::vector<std::uint32_t>& count) {
        of.resize(static_cast<std::size_t>(from));
        count.assign(static_cast<std::size_t>(to), 0);
        for (int i = 0; i < from; ++i) {
            of[i] = static_cast<int>(static_cast<long long>(i) * to / from);
            ++count[of[i]];
        }
    }
    void prepare() {
        map(sourceWidth, width, columnOf, columnCount);
        map(sourceHeight, height, rowOf, rowCount);
    }
    std::uint32_t mostPerPixel() const {
        return *std::max_element(columnCount.begin(), columnCount.end()) *
               *std::max_element(rowCount.begin(), rowCount.end());
    }
    // Adds input pixels to the sums of one output row: `count` pixels from `row`, the k-th at input column `columnOfPixel(k)`.
    template <class Sum, class Column>
    void add(Sum* sums, const std::uint8_t* row, int count, Column columnOfPixel) const {
        for (int k = 0; k < count; ++k) {
            Sum* sum = &sums[static_cast<std::size_t>(columnOf[columnOfPixel(k)]) * channels];
            for (int c = 0; c < channels; ++c) sum[c] += row[k * channels + c];
        }
    }
    // Writes output row `y` from its sums (`rows` input rows went into them) and clears them.
    template <class Sum>
    void emit(Sum* sums, std::uint32_t rows, std::uint8_t* out) const {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t count = std::max<std::uint32_t>(1, columnCount[x] * rows);
            for (int c = 0; c < channels; ++c) {
                Sum& sum = sums[static_cast<std::size_t>(x) * channels + c];
                out[x * channels + c] = static_cast<std::uint8_t>((sum + count / 2) / count);
                sum = 0;
            }
        }
    }
};

// A plain file: rows arrive top to bottom, so one output row of sums is all that is kept.
// libpng may jump out of png_read_row: every buffer here belongs to the caller, made before its setjmp.
void readRows(png_structp png, const Reduction& r, std::vector<std::uint8_t>& row, std::vector<std::uint32_t>& sums,
              Bitmap& image) {
    sums.assign(static_cast<std::size_t>(r.width) * r.channels, 0);
    std::uint32_t rows = 0;
    for (int y = 0; y < r.sourceHeight; ++y) {
        png_read_row(png, row.data(), nullptr);
        r.add(sums.data(), row.data(), r.sourceWidth, [](int k) { return k; });
        ++rows;
        const int outputRow = r.rowOf[y];
        if (y + 1 == r.sourceHeight || r.rowOf[y + 1] != outputRow) {
            r.emit(sums.data(), rows, &image.pixels[static_cast<std::size_t>(outputRow) * r.width * r.channels]);
            rows = 0;
        }
    }
}

// An interlaced file comes as seven passes, each a sparse sub-picture of the whole. Each input pixel
// lands in exactly one pass, so summing every pass into the output's sums gives the same box filter
// as a plain file, at the cost of the reduced picture's sums rather than the full picture.
template <class Sum>
void readPasses(png_structp png, const Reduction& r, std::vector<std::uint8_t>& row, std::vector<Sum>& sums,
                Bitmap& image) {
    const std::size_t stride = static_cast<std::size_t>(r.width) * r.channels;
    sums.assign(stride * r.height, 0);
    for (int pass = 0; pass < 7; ++pass) {
        const auto w = static_cast<png_uint_32>(r.sourceWidth), h = static_cast<png_uint_32>(r.sourceHeight);
        const int columns = static_cast<int>(PNG_PASS_COLS(w, pass)), rows = static_cast<int>(PNG_PASS_ROWS(h, pass));
        if (columns == 0 || rows == 0) continue;  // libpng skips empty passes too
        for (int j = 0; j < rows; ++j) {
            png_read_row(png, row.data(), nullptr);
            const int y = static_cast<int>(PNG_ROW_FROM_PASS_ROW(j, pass));
            r.add(&sums[static_cast<std::size_t>(r.rowOf[y]) * stride], row.data(), columns,
                  [pass](int k) { return static_cast<int>(PNG_COL_FROM_PASS_COL(k, pass)); });
        }
    }
    for (int y = 0; y < r.height; ++y) r.emit(&sums[y * stride], r.rowCount[y], &image.pixels[y * stride]);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool PngDecoder::isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<Bitmap> PngDecoder::decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                        std::string* error) {
    if (!isPng(bytes) || largestSide < 0 || (channels != 3 && channels != 4)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    // libpng reports errors by longjmp: every object with a destructor lives before setjmp, so the
    // jump skips none of them.
    Bitmap image;
    Reduction reduction;
    std::vector<std::uint8_t> row;
    std::vector<std::uint32_t> sums;       // plain files, and interlaced ones reduced by much
    std::vector<std::uint16_t> shortSums;  // interlaced files reduced to a screen's size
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
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_expand(png);  // palette and low bit depths to 8-bit, transparency to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (channels == 4) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    else png_set_strip_alpha(png);
    // No png_set_interlace_handling: the passes come as they are stored, each its own sub-picture.
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    if (width <= 0 || height <= 0 || png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * channels)
        png_error(png, "unexpected row layout");

    const int longer = std::max(width, height);
    const double factor = largestSide > 0 && longer > largestSide ? static_cast<double>(largestSide) / longer : 1.0;
    reduction.width = std::max(1, static_cast<int>(std::lround(width * factor)));
    reduction.height = std::max(1, static_cast<int>(std::lround(height * factor)));
    reduction.channels = channels;
    reduction.sourceWidth = width;
    reduction.sourceHeight = height;
    reduction.prepare();
    row.resize(static_cast<std::size_t>(width) * channels);
    image = Bitmap{reduction.width, reduction.height, channels, {}};
    image.pixels.resize(static_cast<std::size_t>(reduction.width) * reduction.height * channels);
    if (!interlaced) readRows(png, reduction, row, sums, image);
    // Sixteen-bit sums hold up to 257 full-bright pixels per output pixel: any reduction to a
    // screen's size; a thumbnail of a huge picture needs wider ones (and is small).
    else if (reduction.mostPerPixel() * 255u <= 0xFFFFu) readPasses(png, reduction, row, shortSums, image);
    else readPasses(png, reduction, row, sums, image);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}
