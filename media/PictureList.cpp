/*
 * Copies the gallery's thumbnails into plain entries in the order it lists them, widening
 * three-byte pixels to four.
 */
#include "media/PictureList.h"

#include "platform/media/Gallery.h"

std::vector<ListedPicture> PictureList::read(const Gallery& gallery, int thumbnailSide) {
    std::vector<ListedPicture> list;
    for (auto& picture : gallery.listPictures(thumbnailSide)) {
        const Bitmap& rgb = picture.thumbnail;
        ListedPicture entry{picture.path.string(), rgb.width, rgb.height,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(rgb.width) * rgb.height * 4, 255)};
        // Alpha keeps the 255 it was filled with. Pixel 2, for example, goes from bytes 6 to 8
        // into bytes 8 to 10.
        for (std::size_t i = 0, j = 0; i + 2 < rgb.pixels.size(); i += 3, j += 4)
            for (int c = 0; c < 3; ++c) entry.rgba[j + c] = rgb.pixels[i + c];
        list.push_back(std::move(entry));
    }
    return list;
}

std::string PictureList::folderName(const Gallery& gallery) { return gallery.picturesFolder().string(); }
