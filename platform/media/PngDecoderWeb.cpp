// The browser backend of PngDecoder: there is no libpng in the page, so PNGs decode in full with
// stb_image and ImageFile reduces them, as it does any picture larger than it asked for.
#include <algorithm>

#include "platform/media/PngDecoder.h"
#include "platform/media/StbPicture.h"

bool PngDecoder::isPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

std::optional<Bitmap> PngDecoder::decode(std::span<const std::uint8_t> bytes, int, int channels, std::string* error) {
    return StbPicture::decode(bytes, channels, error);
}
