// The browser backend of DataFolder: the folder is an IndexedDB file system that pre-data-folder.js
// mounts and loads before the app starts, at the path it asks the app for here. Saving it is asynchronous; the page answers each save through
// vortelle_data_folder_saved, on the page's one thread, so no future is ever waited on.
#include <emscripten.h>

#include <map>
#include <string>

#include "platform/store/DataFolder.h"

namespace {
std::map<int, std::promise<bool>> pendingSaves;
int nextSave = 1;

EM_JS(void, vortelle_save_data_folder, (int id), {
    Module["vortelleSaveDataFolder"](function(kept) { Module["_vortelle_data_folder_saved"](id, kept ? 1 : 0); });
});
}  // namespace

// Asked by the page before main() runs (and so before static constructors): a function-local copy.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vortelle_data_folder_path() {
    static const std::string path = DataFolder::defaultPath().string();
    return path.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_data_folder_saved(int id, int kept) {
    auto found = pendingSaves.find(id);
    if (found == pendingSaves.end()) return;
    found->second.set_value(kept != 0);
    pendingSaves.erase(found);
}

std::shared_future<bool> DataFolder::persist() {
    const int id = nextSave++;
    std::shared_future<bool> kept = pendingSaves[id].get_future().share();
    vortelle_save_data_folder(id);
    return kept;
}
