/*
 * Runs the given save on a new thread and shares its future.
 */
#include "platform/media/Gallery.h"

std::shared_future<GallerySaveResult> Gallery::inBackground(std::function<GallerySaveResult()> work) {
    return std::async(std::launch::async, std::move(work)).share();
}
