/*
 * Runs each decode on its own thread, or inline when in step.
 */
#include "platform/media/PictureLoad.h"

PictureLoad PictureLoad::start(std::filesystem::path path, int screenWidth, int screenHeight) {
    if (inStep()) return now(path, screenWidth, screenHeight);
    // Under a deferred policy ready() would never turn true.
    return PictureLoad(std::async(std::launch::async, [path = std::move(path), screenWidth, screenHeight] {
        return decode(path, screenWidth, screenHeight);
    }));
}
