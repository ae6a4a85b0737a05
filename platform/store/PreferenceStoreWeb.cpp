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

EM_JS(int, vortelle_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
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
}  // namespace

void PreferenceStore::startWriter() {}

void PreferenceStore::stopWriter() {
    if (storeAwaitingWrite == this) storeAwaitingWrite = nullptr;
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
    writeStored(serialize(values));  // a failed write is logged; the next change tries again
    writtenVersion = version;
}

void PreferenceStore::writerLoop() {}

std::optional<std::string> PreferenceStore::readStored() {
    char* text = vortelle_storage_read(storeKey);
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string PreferenceStore::keepUnreadableAside() {
    // Never over an earlier copy: prefs.json.corrupt, then prefs.json.corrupt.1, .2, ...
    std::string name = asideKey;
    for (int n = 1; storedAt(name); ++n) name = std::string(asideKey) + "." + std::to_string(n);
    if (auto text = readStored()) vortelle_storage_write(name.c_str(), text->c_str());
    vortelle_storage_remove(storeKey);
    return name.substr(std::string(keyPrefix).size());
}

bool PreferenceStore::writeStored(const std::string& text) {
    bool ok = vortelle_storage_write(storeKey, text.c_str()) != 0;
    if (!ok) Log::write("Could not write the preference store");
    return ok;
}
