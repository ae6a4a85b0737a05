// The browser backend of the preference store: the same JSON text as the desktop's prefs.json, kept
// whole under one localStorage key, so a reload or a browser restart finds it again. There is no
// writer thread: a change asks for one write once the current frame is done, so a slider drag costs
// one write a frame at most, and flush() writes at once.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"

namespace {
PreferenceStore* storeAwaitingWrite = nullptr;  // cleared when that store goes

// localStorage may be missing or refuse (private mode, quota): both read as "nothing stored" or a
// failed write, never as an exception into the app.
EM_JS(char*, vortelle_storage_read, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});

// 1: stored; 0: no localStorage; 2: the quota is full; 3: refused otherwise.
EM_JS(int, vortelle_storage_write, (const char* key, const char* text), {
    var storage;
    try { storage = window.localStorage; } catch (e) { return 0; }
    if (!storage) return 0;
    try {
        storage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22) ? 2 : 3;
    }
});

// Another tab's write to our key: its values come in at once (the `storage` event fires only in the
// other tabs of the origin).
EM_JS(void, vortelle_storage_follow, (const char* key), {
    var name = UTF8ToString(key);
    try {
        window.addEventListener('storage', function(event) {
            if (event.key === name || event.key === null) Module['_vortelle_storage_changed']();
        });
    } catch (e) {}
});

EM_JS(void, vortelle_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

constexpr const char* keyPrefix = "vortelle:";
constexpr const char* storeKey = "vortelle:prefs.json";
constexpr const char* asideKey = "vortelle:prefs.json.corrupt";

bool storedAt(const std::string& key) {
    char* text = vortelle_storage_read(key.c_str());
    std::free(text);
    return text != nullptr;
}

void writePending(void*) {
    if (storeAwaitingWrite) storeAwaitingWrite->flush();
}

PreferenceStore* storeFollowing = nullptr;  // the store that another tab's writes reach
}  // namespace

// A page's script runs alone in its tab between two events: the re-read and the write are not
// interleaved with this tab's own work.
int PreferenceStore::lockStored() { return 0; }
void PreferenceStore::unlockStored(int) {}

extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_storage_changed() {
    if (storeFollowing) storeFollowing->readOutsideChanges();
}

void PreferenceStore::startWriter() {
    if (!storeFollowing) vortelle_storage_follow(storeKey);
    storeFollowing = this;
}

void PreferenceStore::stopWriter() {
    if (storeAwaitingWrite == this) storeAwaitingWrite = nullptr;
    if (storeFollowing == this) storeFollowing = nullptr;
}

void PreferenceStore::requestWrite() {
    if (storeAwaitingWrite == this) return;
    storeAwaitingWrite = this;
    emscripten_async_call(writePending, nullptr, 0);
}

void PreferenceStore::flush() {
    if (!onDisk) return;  // an in-memory store has nothing to write
    if (storeAwaitingWrite == this) storeAwaitingWrite = nullptr;
    if (writtenVersion >= version) return;
    writtenVersion = version;
    writeLatest(values);  // a failed write is told once; the next change tries again
}

void PreferenceStore::writerLoop() {}

PreferenceStore::Stored PreferenceStore::readStored() {
    char* text = vortelle_storage_read(storeKey);
    if (!text) return {};
    std::string copy(text);
    std::free(text);
    return {Stored::State::text, std::move(copy)};
}

std::optional<std::string> PreferenceStore::keepUnreadableAside() {
    // Never over an earlier copy: prefs.json.corrupt, then prefs.json.corrupt.1, .2, ...
    std::string name = asideKey;
    for (int n = 1; storedAt(name); ++n) name = std::string(asideKey) + "." + std::to_string(n);
    char* text = vortelle_storage_read(storeKey);
    if (!text) return std::nullopt;
    // The original goes only once its copy is known to be there: a full quota may refuse the copy.
    bool kept = vortelle_storage_write(name.c_str(), text) == 1;
    if (kept) {
        char* copy = vortelle_storage_read(name.c_str());
        kept = copy && std::string(copy) == text;
        std::free(copy);
    }
    std::free(text);
    if (!kept) {
        vortelle_storage_remove(name.c_str());  // a partial copy would be taken for a real one
        return std::nullopt;
    }
    vortelle_storage_remove(storeKey);
    return name.substr(std::string(keyPrefix).size());
}

std::string PreferenceStore::writeStored(const std::string& text) {
    switch (vortelle_storage_write(storeKey, text.c_str())) {
        case 1: return {};
        case 0: return "this browser keeps no storage for the page";
        case 2: return "the browser's storage for this page is full";
        default: return "the browser refused to store them";
    }
}
