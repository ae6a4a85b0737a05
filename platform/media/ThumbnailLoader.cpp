#include "platform/media/ThumbnailLoader.h"

#include <mutex>

#include "platform/media/ImageFile.h"

namespace {
// A picture this large may decode in full (a PNG cannot be decoded at a reduced scale), a quarter
// of a gigabyte at the largest side allowed: such decodes take turns, so workers never add up.
constexpr long long hugePixels = 24'000'000;
std::mutex hugeDecodes;
}  // namespace

Thumbnail ThumbnailLoader::make(const std::filesystem::path& file, std::size_t index, int side) {
    Thumbnail thumbnail;
    thumbnail.index = index;
    std::unique_lock<std::mutex> turn(hugeDecodes, std::defer_lock);
    // Asked once the header is read and before anything is decoded.
    const ImageFile::Sizing sizing = [&turn, side](int width, int height) {
        if (static_cast<long long>(width) * height > hugePixels) turn.lock();
        return side;
    };
    thumbnail.picture = ImageFile::load(file, sizing, 4, &thumbnail.error);
    return thumbnail;
}
