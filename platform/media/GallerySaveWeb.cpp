// Without threads a waiting future would never be answered, and blocking on one would freeze the
// page: the save runs now, on the page's thread.
#include "platform/media/Gallery.h"

std::shared_future<GallerySaveResult> Gallery::inBackground(std::function<GallerySaveResult()> work) {
    std::promise<GallerySaveResult> promise;
    promise.set_value(work());
    return promise.get_future().share();
}
