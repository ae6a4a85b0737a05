// The browser backend of FileChooser: the page opens its file input (window.vortelleChooseFile,
// which needs the user's gesture: the tap or key that asked for it is still active when the next
// frame runs), copies the chosen file into the page's memory file system and answers the request
// (PageRequest), on the page's one thread, between frames.
#include <emscripten.h>

#include <string>
#include <system_error>

#include "platform/media/FileChooser.h"
#include "platform/sys/PageRequest.h"

namespace {
std::promise<std::optional<std::filesystem::path>> pending;  // the open chooser's answer
int currentChoice = 0;  // the open chooser; 0: none is open

constexpr const char* chosenFolder = "/tmp/chosen";

// Copies the chosen file to `path` and answers "chosen" with the user's name for it, or "cancelled".
EM_JS(void, vortelle_choose_file, (int id, const char* accept, double largestBytes, const char* path), {
    var where = UTF8ToString(path);
    vortelleBridge.answer(id, function() {
        return window.vortelleChooseFile(UTF8ToString(accept)).then(function(file) {
            if (!file) return 'cancelled';
            return file.slice(0, largestBytes + 1).arrayBuffer().then(function(bytes) {
                FS.mkdirTree(where.substring(0, where.lastIndexOf("/")));
                FS.writeFile(where, new Uint8Array(bytes), { canOwn: true });
                return { word: 'chosen', name: String(file.name || "") };
            });
        }).catch(function(error) {
            out("The chosen file could not be read: " + error);
            return 'cancelled';
        });
    });
});

// Where the page copies the bytes for choice `id`: a name of its own, so that the copy of a
// choice given up meanwhile never meets a newer one.
std::filesystem::path copyFor(int id) { return std::filesystem::path(chosenFolder) / ("copy-" + std::to_string(id)); }

// The user's file name as one plain path component (the reader's messages show it).
std::string plainName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return "picture";
    return name;
}

// The page's answer to one choice.
void chosen(const PageAnswer& page) {
    const int id = page.id;
    const std::filesystem::path copy = copyFor(id);
    std::error_code ignored;
    if (id != currentChoice) {  // replaced by a newer choice, which has answered this one already
        std::filesystem::remove(copy, ignored);
        return;
    }
    currentChoice = 0;
    std::optional<std::filesystem::path> file;
    if (page.word == "chosen") {
        file = std::filesystem::path(chosenFolder) / plainName(page.name);
        std::filesystem::rename(copy, *file, ignored);
    }
    pending.set_value(file);
}
}  // namespace

bool FileChooser::available() { return true; }

FileChooser::Choice FileChooser::open(const std::string& accept, std::uintmax_t largestBytes) {
    if (currentChoice != 0) pending.set_value(std::nullopt);
    pending = {};
    Choice choice = pending.get_future().share();
    currentChoice = PageRequest::open(chosen);
    vortelle_choose_file(currentChoice, accept.c_str(), static_cast<double>(largestBytes), copyFor(currentChoice).c_str());
    return choice;
}

void FileChooser::release(const std::filesystem::path& copy) {
    if (copy.parent_path() != chosenFolder) return;  // only the chooser's own copies
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
}
