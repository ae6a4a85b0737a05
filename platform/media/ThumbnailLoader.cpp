#include "platform/media/ThumbnailLoader.h"

#include "platform/media/ImageFile.h"

Thumbnail ThumbnailLoader::make(const std::filesystem::path& file, std::size_t index, int side) {
    Thumbnail thumbnail;
    thumbnail.index = index;
    thumbnail.picture = ImageFile::load(file, side, 4, &thumbnail.error);
    return thumbnail;
}
