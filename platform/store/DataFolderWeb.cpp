// The browser backend of DataFolder: the folder is an IndexedDB file system that pre-data-folder.js mounts and
// loads before the app starts. Saving it is asynchronous; the page answers each save through
// vortelle_data_folder_saved, on the page's one thread, so no future is ever waited on.
#include <emscripten.h>

#include <map>

#include "platform/store/DataFolder.h"

namespace {
std::map<int, std::promise<bool>> pendingSaves;
int nextSave = 1;

EM_JS(void, vortelle_save_data_folder, (int id), {
    Module["vortelleSaveDataFolder"](function(kept) { Module["_vortelle_data_folder_saved"](id, kept ? 1 : 0); });
});
}  // namespace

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
