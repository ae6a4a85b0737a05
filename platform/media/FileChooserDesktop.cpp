// The desktop has no chooser the app must use: the in-app picker lists the gallery folder.
#include "platform/media/FileChooser.h"

bool FileChooser::available() { return false; }

FileChooser::Choice FileChooser::open(const std::string&, std::uintmax_t) {
    std::promise<std::optional<std::filesystem::path>> none;
    none.set_value(std::nullopt);
    return none.get_future().share();
}

void FileChooser::release(const std::filesystem::path&) {}  // open() never copies anything here
