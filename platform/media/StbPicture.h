// A whole-picture decode with stb_image, for the browser build, where neither libpng nor
// libjpeg-turbo is in the page: the PNG and JPEG backends there decode in full and ImageFile
// reduces what is larger than asked for. Stateless and safe from any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/media/Bitmap.h"

class StbPicture {
public:
    // To `channels` (3 or 4); nothing, with `error` set, when stb cannot read the bytes.
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, int channels, std::string* error);
};
