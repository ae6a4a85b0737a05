// The browser backend of JpegDecoder: there is no libjpeg-turbo in the page, so JPEGs decode in
// full with stb_image and the caller reduces them, as it does any picture larger than it asked for.
#include <stb_image.h>

#include "platform/media/JpegDecoder.h"
#include "platform/media/StbPicture.h"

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
    return StbPicture::decode(bytes, channels, error);
}
