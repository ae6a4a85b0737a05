// PNG decoding with libpng, reduced while it reads: rows come in one at a time and are averaged
// into the smaller picture, so a huge PNG wanted as a thumbnail or a background costs the memory
// of the small picture, not of the whole one (a PNG has no scaled decode as JPEG has). ImageFile
// uses it for every PNG that is reduced; interlaced files need every row at once and are left to
// the full decode. Stateless and safe from any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/media/Bitmap.h"

class PngDecoder {
public:
    static bool isPng(std::span<const std::uint8_t> bytes);  // starts with the PNG signature

    // Decodes to `channels` (3 or 4) reduced so that its longer side is `largestSide` (the sides
    // rounded as ImageFile::scaled rounds them). Nothing, with `error` set, when the file cannot
    // be read; nothing with `interlaced` set true for an interlaced file, which this cannot stream.
    static std::optional<Bitmap> decodeReduced(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                              bool& interlaced, std::string* error = nullptr);
};
