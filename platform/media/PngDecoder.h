// PNG decoding with libpng, reduced while it reads: rows come in one at a time and are averaged
// into the smaller picture, so a huge PNG wanted as a thumbnail or a background costs the memory
// of the small picture, not of the whole one (a PNG has no scaled decode as JPEG has). An
// interlaced file is read pass by pass into the reduced picture's sums. ImageFile uses it for every
// PNG. Stateless and safe from any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/media/Bitmap.h"

class PngDecoder {
public:
    static bool isPng(std::span<const std::uint8_t> bytes);  // starts with the PNG signature

    // Decodes to `channels` (3 or 4), reduced so that its longer side is at most `largestSide`
    // (0: full size; the sides rounded as ImageFile::scaled rounds them). Nothing, with `error`
    // set, when the file cannot be read.
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                       std::string* error = nullptr);
};
