// JPEG through libjpeg-turbo's libjpeg interface: it takes every sampling layout the format allows
// (4×2, 1×4 and the like, which its TurboJPEG shortcut refuses) and CMYK and YCCK files, whose
// inks we turn into RGB here; it scales by any eighth while decoding.
#include "platform/media/JpegDecoder.h"

#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: we jump back.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void jumpBack(j_common_ptr info) {
    auto* jump = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, jump->message);
    std::longjmp(jump->back, 1);
}

void quiet(j_common_ptr, int) {}  // warnings (a damaged body) are not worth a line on stderr

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The eighths libjpeg scales by: the smallest whose longer side still reaches `largestSide`.
unsigned eighthsFor(int width, int height, int largestSide) {
    if (largestSide <= 0) return 8;
    const long longer = std::max(width, height);
    for (unsigned num = 1; num < 8; ++num)
        if ((longer * num + 7) / 8 >= largestSide) return num;
    return 8;
}

// Inks to light. Adobe's programs store CMYK inverted (0 is full ink) and mark such files with
// their APP14 marker; without it, 255 is full ink.
void inksToRgb(const std::uint8_t* cmyk, int count, bool inverted, std::uint8_t* out, int channels) {
    for (int i = 0; i < count; ++i, cmyk += 4, out += channels) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            out[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
        if (channels == 4) out[3] = 255;
    }
}

// A fresh decompressor on the bytes with our error handling; `jump` must outlive it.
void open(jpeg_decompress_struct& info, ErrorJump& jump, std::span<const std::uint8_t> bytes) {
    info.err = jpeg_std_error(&jump.manager);
    jump.manager.error_exit = jumpBack;
    jump.manager.emit_message = quiet;
    jump.message[0] = '\0';
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

}  // namespace

bool JpegDecoder::isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<JpegDecoder::Size> JpegDecoder::probe(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    jpeg_decompress_struct info{};
    ErrorJump jump;
    open(info, jump, bytes);
    if (setjmp(jump.back)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_read_header(&info, TRUE);
    Size size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    jpeg_destroy_decompress(&info);
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

std::optional<Bitmap> JpegDecoder::decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                         std::string* error) {
    if (bytes.empty() || (channels != 3 && channels != 4)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    // Everything with a destructor lives before setjmp, so the jump skips none of them.
    Bitmap image;
    std::vector<std::uint8_t> inks;
    jpeg_decompress_struct info{};
    ErrorJump jump;
    open(info, jump, bytes);
    if (setjmp(jump.back)) {
        jpeg_destroy_decompress(&info);
        setError(error, std::string("picture cannot be decoded: ") + jump.message);
        return std::nullopt;
    }
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : channels == 4 ? JCS_EXT_RGBA : JCS_EXT_RGB;
    info.scale_num = eighthsFor(static_cast<int>(info.image_width), static_cast<int>(info.image_height), largestSide);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    image = Bitmap{width, height, channels, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    if (cmyk) inks.resize(static_cast<std::size_t>(width) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        JSAMPROW row = cmyk ? inks.data() : &image.pixels[y * stride];
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;  // cannot happen with a memory source
        if (cmyk) inksToRgb(inks.data(), width, info.saw_Adobe_marker, &image.pixels[y * stride], channels);
    }
    // A body cut short reads as grey from there (libjpeg's own fake end marker): the file still shows.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}
