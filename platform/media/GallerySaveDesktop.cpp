/*
 * Runs gallery saves on worker threads: a checked picture moves into a task that ends in
 * storeImage() and answers through a shared future.
 */
#include "platform/media/Gallery.h"

std::shared_future<GallerySaveResult> Gallery::inBackground(std::function<GallerySaveResult()> work) {
    return std::async(std::launch::async, std::move(work)).share();
}

std::shared_future<GallerySaveResult> Gallery::publishImage(Bitmap image, std::filesystem::path folder,
                                                           std::string fileName) {
    // The task owns its arguments, so it may outlast the caller's.
    return inBackground([image = std::move(image), folder = std::move(folder), fileName = std::move(fileName)] {
        return storeImage(image, folder, fileName);
    });
}
