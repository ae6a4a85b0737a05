// JPEG decoding with libjpeg-turbo's scaled decode: a picture wanted at a fraction of its size is
// decoded at that many eighths directly (the DCT skips the detail), a fraction of the work and the
// memory of a full decode. Every sampling layout and CMYK/YCCK (Adobe) files decode. ImageFile uses
// it for every JPEG; stateless and safe from any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/media/Bitmap.h"

class JpegDecoder {
public:
    struct Size {
        int width = 0, height = 0;  // pixels
    };

    static bool isJpeg(std::span<const std::uint8_t> bytes);  // starts with the start-of-image marker
    // The picture's size from its header; nothing when the header does not parse.
    static std::optional<Size> probe(std::span<const std::uint8_t> bytes);
    // Decodes to `channels` (3 or 4), at the smallest scale whose longer side still reaches
    // `largestSide` (0: full size), so the caller only ever scales down from here. A damaged body
    // that libjpeg can still show (a truncated file) decodes; nothing, with `error` set, otherwise.
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                       std::string* error = nullptr);
};
