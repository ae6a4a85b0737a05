/*
 * Turns PNG and JPEG bytes into bitmaps and back, and resizes bitmaps. Both forms of load() read
 * the file and go through decode(), which checks channels, length, format, JPEG tables and the
 * picture's size before it decodes pixels. A Sizing maps the picture's size to the largest side
 * wanted, 0 meaning full size; the decoder reduces while it decodes and scaled() does what
 * remains. A refused picture comes back as nothing, with the reason in the optional error text.
 */
#include "platform/media/ImageFile.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/media/JpegDecoder.h"
#include "platform/media/JpegTableCheck.h"
#include "platform/media/PngDecoder.h"

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The suffix must be lower case, as only the text's letters are lowered; both are compared from
// the end.
bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// stb may call this several times for one picture, so it appends; context is the output vector of
// encode().
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        setError(error, "cannot read " + path.string() + ": " + ec.message());
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > ImageFile::maxFileBytes) {
        setError(error, path.string() + " is too large to be a picture");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // Also fails when the file has become shorter since its size was read.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        setError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

// Reads the picture's size without decoding its pixels. The cast to int relies on decode() having
// refused longer input.
std::optional<JpegDecoder::Size> stbSize(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) return std::nullopt;
    return JpegDecoder::Size{w, h};
}

// The decoder that does the least work: a JPEG scales while it decodes, a PNG is averaged into the
// reduced size row by row (or pass by pass), never held whole. Only these two formats get here.
std::optional<Bitmap> decodeLeast(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                  std::string* error) {
    if (JpegDecoder::isJpeg(bytes)) return JpegDecoder::decode(bytes, largestSide, channels, error);
    return PngDecoder::decode(bytes, largestSide, channels, error);
}

}  // namespace

ImageFile::Sizing ImageFile::fitting(int largestSide) {
    return [largestSide](int, int) { return largestSide; };
}

ImageFile::Sizing ImageFile::covering(int shortSide) {
    return [shortSide](int width, int height) {
        const int shorter = std::min(width, height), longer = std::max(width, height);
        // 0 keeps the picture at full size, since one whose shorter side is already small enough
        // would only be enlarged.
        if (shortSide <= 0 || shorter <= shortSide) return 0;
        // A 4000 x 3000 picture with shortSide 1920 gives 4000 * 1920 / 3000 = 2560, so it ends up
        // as 2560 x 1920.
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(longer) * shortSide / shorter)));
    };
}

std::optional<Bitmap> ImageFile::decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                       std::string* error) {
    return decode(bytes, fitting(largestSide), channels, error);
}

std::optional<Bitmap> ImageFile::decode(std::span<const std::uint8_t> bytes, const Sizing& sizing, int channels,
                                       std::string* error) {
    if (channels != 3 && channels != 4) {
        setError(error, "pictures decode to 3 or 4 channels");
        return std::nullopt;
    }
    // stb takes the length as an int, so longer input could not be passed to it.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    // Only PNG and JPEG: stb would also read a dozen other formats, whose decoders are far less
    // tried, and some of them unpack a few bytes into millions of pixels.
    if (!PngDecoder::isPng(bytes) && !JpegDecoder::isJpeg(bytes)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    if (!JpegTableCheck::huffmanTablesSound(bytes)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    const bool jpeg = JpegDecoder::isJpeg(bytes);
    auto size = jpeg ? JpegDecoder::probe(bytes) : stbSize(bytes);
    if (!size) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    const int w = size->width, h = size->height;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        setError(error, "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels exceeds " +
                            std::to_string(maxSide) + " x " + std::to_string(maxSide));
        return std::nullopt;
    }
    // An empty Sizing asks for full size.
    const int largestSide = sizing ? sizing(w, h) : 0;
    // The decoder gets 0 unless the picture is larger than wanted: 800 x 600 with a largestSide of
    // 1024 passes 0 and is not enlarged.
    auto image = decodeLeast(bytes, std::max(w, h) > largestSide ? largestSide : 0, channels, error);
    if (!image) return std::nullopt;
    // The decoder's result may still be above the wanted side; a plain resize then takes it the
    // rest of the way.
    if (largestSide > 0 && std::max(image->width, image->height) > largestSide) return scaled(*image, largestSide);
    return image;
}

std::optional<Bitmap> ImageFile::load(const std::filesystem::path& path, int largestSide, int channels,
                                     std::string* error) {
    return load(path, fitting(largestSide), channels, error);
}

std::optional<Bitmap> ImageFile::load(const std::filesystem::path& path, const Sizing& sizing, int channels,
                                     std::string* error) {
    auto bytes = readFile(path, error);
    if (!bytes) return std::nullopt;
    return decode(*bytes, sizing, channels, error);
}

// A name with another extension, or with none, gets PNG.
ImageFormat ImageFile::formatFor(const std::string& fileName) {
    return endsWithNoCase(fileName, ".jpg") || endsWithNoCase(fileName, ".jpeg") ? ImageFormat::Jpeg
                                                                                  : ImageFormat::Png;
}

std::vector<std::uint8_t> ImageFile::encode(const Bitmap& image, ImageFormat format, int jpegQuality) {
    std::vector<std::uint8_t> out;
    if (!image.valid()) return out;
    int ok = format == ImageFormat::Jpeg
                 ? stbi_write_jpg_to_func(appendBytes, &out, image.width, image.height, image.channels,
                                          image.pixels.data(), std::clamp(jpegQuality, 1, 100))
                 : stbi_write_png_to_func(appendBytes, &out, image.width, image.height, image.channels,
                                          image.pixels.data(), image.width * image.channels);
    // Callers take an empty result as failure, so bytes written before the error must go.
    if (!ok) out.clear();
    return out;
}

Bitmap ImageFile::scaled(const Bitmap& image, int largestSide) {
    const int longer = std::max(image.width, image.height);
    if (largestSide <= 0 || longer <= largestSide || !image.valid()) return image;
    const double factor = static_cast<double>(largestSide) / longer;
    // 5000 x 2 reduced to 1000 has a factor of 0.2 and a height of 0.4, which rounds to 0; the
    // floor of 1 keeps a pixel row.
    Bitmap out{std::max(1, static_cast<int>(std::lround(image.width * factor))),
              std::max(1, static_cast<int>(std::lround(image.height * factor))), image.channels, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * out.channels);
    // A stride of 0 tells stb that the rows are packed without padding.
    stbir_resize_uint8(image.pixels.data(), image.width, image.height, 0, out.pixels.data(), out.width, out.height,
                       0, image.channels);
    return out;
}

Bitmap ImageFile::halved(const Bitmap& image) {
    if (!image.valid()) return image;
    // An odd side loses its last row or column: 5 wide becomes 2, made from columns 0 to 3.
    Bitmap out{std::max(1, image.width / 2), std::max(1, image.height / 2), image.channels, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * out.channels);
    const int n = image.channels;
    // The clamping matters for a side of 1 pixel, where 2 * 0 + 1 would lie past the end and the
    // one pixel is used twice instead.
    auto at = [&](int x, int y) {
        return &image.pixels[(static_cast<std::size_t>(std::min(y, image.height - 1)) * image.width +
                              std::min(x, image.width - 1)) * n];
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t *a = at(2 * x, 2 * y), *b = at(2 * x + 1, 2 * y), *c = at(2 * x, 2 * y + 1),
                               *d = at(2 * x + 1, 2 * y + 1);
            std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * n];
            // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11 where
            // 43 / 4 would give 10.
            for (int k = 0; k < n; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    return out;
}

// Alpha is cut off, not blended, so a see-through pixel keeps its stored colour. A bitmap that
// does not have four channels comes back as a plain copy.
Bitmap ImageFile::opaque(const Bitmap& image) {
    if (image.channels != 4 || !image.valid()) return image;
    Bitmap out{image.width, image.height, 3, {}};
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    out.pixels.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) std::copy_n(&image.pixels[i * 4], 3, &out.pixels[i * 3]);
    return out;
}
