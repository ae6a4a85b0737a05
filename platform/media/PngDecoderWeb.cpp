// The browser backend of PngDecoder: there is no libpng in the page, so nothing is reduced while
// reading; every PNG answers as one that cannot be streamed, and the caller decodes it in full.
#include <algorithm>

#include "platform/media/PngDecoder.h"

bool PngDecoder::isPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

std::optional<Bitmap> PngDecoder::decodeReduced(std::span<const std::uint8_t>, int, int, bool& interlaced,
                                               std::string*) {
    interlaced = true;
    return std::nullopt;
}
