// A decoded picture in main memory: 8-bit channels, rows top first, tightly packed. Made by
// ImageFile and the camera read-back, handed to the gallery and to texture uploads; it owns its
// pixels and is cheap to move.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Bitmap {
    int width = 0;     // pixels
    int height = 0;    // pixels
    int channels = 0;  // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels;  // width * height * channels bytes

    bool valid() const {
        return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
               pixels.size() == static_cast<std::size_t>(width) * height * channels;
    }
};
