// The browser backend of ThumbnailLoader: the page has no threads, so take() makes one thumbnail
// on the calling (main) thread per call, which the picker makes once a frame; the list still fills
// from the top and the frame stays short.
#include "platform/media/ThumbnailLoader.h"

struct ThumbnailLoader::Work {
    std::vector<std::filesystem::path> files;
    int side = 0;
    std::size_t next = 0;  // the next file to make, and the count handed out
};

ThumbnailLoader::ThumbnailLoader(std::vector<std::filesystem::path> files, int side) : work(std::make_unique<Work>()) {
    work->files = std::move(files);
    work->side = side;
}

ThumbnailLoader::~ThumbnailLoader() = default;

std::vector<Thumbnail> ThumbnailLoader::take(std::size_t most) {
    std::vector<Thumbnail> out;
    if (most > 0 && work->next < work->files.size()) {
        out.push_back(make(work->files[work->next], work->next, work->side));
        ++work->next;
    }
    return out;
}

bool ThumbnailLoader::finished() const { return work->next >= work->files.size(); }

std::size_t ThumbnailLoader::total() const { return work->files.size(); }
