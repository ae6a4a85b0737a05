// Makes small thumbnails of picture files away from the main thread, for the picture picker: JPEGs
// are decoded at 1/2, 1/4 or 1/8 of their size directly, then reduced to the asked side. Files are
// taken in list order, so the top of a list fills first. At most maxWaiting finished thumbnails
// wait to be taken; the work pauses until the main thread takes some, which bounds the memory, and
// pictures too large to decode at a reduced scale (a huge PNG) are decoded one at a time.
// The desktop backend runs a few low-priority worker threads (ThumbnailLoaderDesktop.cpp); in a
// browser, without threads, the main thread makes one per take() (ThumbnailLoaderWeb.cpp).
//
// Thread rules: construct, take(), finished() and destroy on one thread (the main thread). The
// destructor stops the work and waits for the decodes under way (at most one per worker).
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Bitmap.h"

struct Thumbnail {
    std::size_t index = 0;          // position of the file in the list the loader was given
    std::optional<Bitmap> picture;  // RGBA, longer side at most the asked side; none when unreadable
    std::string error;              // why the file could not be read
};

class ThumbnailLoader {
public:
    static constexpr std::size_t maxWaiting = 32;  // finished thumbnails not yet taken

    // Starts at once on `files` (nothing is listed or read here); `side` in pixels.
    ThumbnailLoader(std::vector<std::filesystem::path> files, int side);
    ~ThumbnailLoader();
    ThumbnailLoader(const ThumbnailLoader&) = delete;
    ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

    // Up to `most` finished thumbnails, in the order they were finished.
    std::vector<Thumbnail> take(std::size_t most);
    bool finished() const;  // every file is done and taken
    std::size_t total() const;

    // One file's thumbnail, on the calling thread: what each worker does.
    static Thumbnail make(const std::filesystem::path& file, std::size_t index, int side);

private:
    struct Work;
    std::unique_ptr<Work> work;
};
