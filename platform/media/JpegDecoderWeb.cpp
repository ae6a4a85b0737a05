// The browser backend of JpegDecoder: there is no libjpeg-turbo in the page, so JPEGs decode in
// full with stb_image and the caller reduces them, as it does any picture larger than it asked for.
#include <stb_image.h>

#include <memory>

#include "platform/media/JpegDecoder.h"

bool JpegDecoder::isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<JpegDecoder::Size> JpegDecoder::probe(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0, n = 0;
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n))
        return std::nullopt;
    return Size{w, h};
}

std::optional<Bitmap> JpegDecoder::decode(std::span<const std::uint8_t> bytes, int, int channels, std::string* error) {
    int w = 0, h = 0, n = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        bytes.empty() ? nullptr : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, channels),
        stbi_image_free);
    if (!data || (channels != 3 && channels != 4)) {
        if (error) *error = std::string("picture cannot be decoded: ") + (data ? "bad channel count" : stbi_failure_reason());
        return std::nullopt;
    }
    Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.channels = channels;
    bitmap.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * h * channels);
    return bitmap;
}
