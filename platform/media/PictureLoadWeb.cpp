#include "platform/media/PictureLoad.h"

// No threads in the page: decoded now.
PictureLoad PictureLoad::start(std::filesystem::path path, int screenWidth, int screenHeight) {
    return now(path, screenWidth, screenHeight);
}
