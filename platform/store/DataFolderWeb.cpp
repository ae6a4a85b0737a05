// The browser backend of DataFolder: the folder is an IndexedDB file system that the page mounts
// and loads before the app starts (pre-data-folder.js), at the path it asks the app for here. Saving it is asynchronous: each save is a
// request to the page (PageRequest), answered on the page's one thread, so no future is ever waited
// on.
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/store/DataFolder.h"
#include "platform/sys/PageRequest.h"

namespace {
EM_JS(void, vortelle_save_data_folder, (int id), {
    vortelleBridge.answer(id, function() { return vortelleFolderSaves.save(); });
});
}  // namespace

// Asked by the page before main() runs (and so before static constructors): a function-local copy.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vortelle_data_folder_path() {
    static const std::string path = DataFolder::defaultPath().string();
    return path.c_str();
}

std::shared_future<bool> DataFolder::persist() {
    auto kept = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> answer = kept->get_future().share();
    vortelle_save_data_folder(PageRequest::open<std::promise<bool>>(
        kept, [](std::promise<bool>& kept, const PageAnswer& page) { kept.set_value(page.word == "saved"); }));
    return answer;
}
