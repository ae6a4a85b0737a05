// The desktop backend of the preference store: <data-dir>/prefs.json, written by a background
// thread that always writes the latest state (temporary file, fsync, rename), under an advisory lock
// on the data folder that a second app instance on the same folder takes too.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"

namespace {
// "No space left on device" reads as part of a sentence.
std::string reasonOf(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}
}  // namespace

int PreferenceStore::lockStored() {
    // Without a folder to lock there is nothing to write into either; the write reports that.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
    return fd;
}

void PreferenceStore::unlockStored(int held) {
    if (held >= 0) ::close(held);  // closing releases the lock
}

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
        writeLatest(snapshot);  // a failed write is told once; the next change tries again
        lock.lock();
        writtenVersion = snapshotVersion;
        written.notify_all();
    }
}

PreferenceStore::Stored PreferenceStore::readStored() {
    Stored stored;
    // Non-blocking, so a FIFO in its place cannot hang the start; only a regular file is read.
    int fd = ::open(filePath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) stored.state = Stored::State::unreadable;
        return stored;
    }
    struct stat info {};
    stored.state = Stored::State::unreadable;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && std::uintmax_t(info.st_size) <= maxStoredBytes) {
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        bool ok = true;
        while (ok && done < text.size()) {
            ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = n == 0;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (ok) {
            text.resize(done);  // a file that shrank meanwhile
            stored = {Stored::State::text, std::move(text)};
        }
    }
    ::close(fd);
    return stored;
}

std::optional<std::string> PreferenceStore::keepUnreadableAside() {
    // Never over an earlier copy: prefs.json.corrupt, then prefs.json.corrupt.1, .2, ...
    std::string name = "prefs.json.corrupt";
    std::error_code error;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(dir / name, error)); ++n)
        name = "prefs.json.corrupt." + std::to_string(n);
    // A rename moves whatever is there (a FIFO, a link, a folder) without reading it.
    if (std::rename(filePath().c_str(), (dir / name).c_str()) != 0) return std::nullopt;
    return name;
}

std::string PreferenceStore::writeStored(const std::string& text) {
    auto temporary = dir / "prefs.json.tmp";
    // A leftover of a crash (or anything else under that name) goes first, so the new file is ours.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    int error = fd < 0 ? errno : 0;
    size_t done = 0;
    while (!error && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : ENOSPC;
        else done += static_cast<size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (fd >= 0 && ::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(temporary.c_str(), filePath().c_str()) != 0) error = errno;
    if (!error) return {};
    if (fd >= 0) ::unlink(temporary.c_str());  // a part-written copy helps nobody
    return reasonOf(error);
}
