// The desktop backend of the preference store: <data-dir>/prefs.json, written by a background
// thread that always writes the latest state (temporary file, fsync, rename).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"

void PreferenceStore::startWriter() { writer = std::thread([this] { writerLoop(); }); }

void PreferenceStore::stopWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    writer.join();
}

void PreferenceStore::requestWrite() { wake.notify_one(); }

void PreferenceStore::flush() {
    if (!onDisk) return;  // an in-memory store has nothing to write
    std::unique_lock<std::mutex> lock(mutex);
    written.wait(lock, [this] { return writtenVersion >= version; });
}

void PreferenceStore::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || version != writtenVersion; });
        if (version == writtenVersion && stopping) return;
        auto snapshot = values;
        auto snapshotVersion = version;
        lock.unlock();
        writeStored(serialize(snapshot));  // a failed write is logged; the next change tries again
        lock.lock();
        writtenVersion = snapshotVersion;
        written.notify_all();
    }
}

std::optional<std::string> PreferenceStore::readStored() {
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string PreferenceStore::keepUnreadableAside() {
    // Never over an earlier copy: prefs.json.corrupt, then prefs.json.corrupt.1, .2, ...
    std::string name = "prefs.json.corrupt";
    std::error_code error;
    for (int n = 1; std::filesystem::exists(dir / name, error); ++n) name = "prefs.json.corrupt." + std::to_string(n);
    std::filesystem::rename(filePath(), dir / name, error);
    return name;
}

bool PreferenceStore::writeStored(const std::string& text) {
    auto temporary = dir / "prefs.json.tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (ok) ok = std::rename(temporary.c_str(), filePath().c_str()) == 0;
    if (!ok) Log::write("Could not write the preference store");
    return ok;
}
