#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sys/Log.h"

namespace {
PreferenceStore* currentStore = nullptr;
}

PreferenceStore* PreferenceStore::instance() { return currentStore; }
void PreferenceStore::setInstance(PreferenceStore* store) { currentStore = store; }

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) : dir(std::move(dataDir)) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    load();
    writer = std::thread([this] { writerLoop(); });
}

PreferenceStore::PreferenceStore() : onDisk(false) {}

PreferenceStore::~PreferenceStore() {
    if (currentStore == this) currentStore = nullptr;
    if (!onDisk) return;
    flush();
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    writer.join();
}

void PreferenceStore::load() {
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    bool valid = parsed.is_object();
    if (valid) {
        for (auto& [key, value] : parsed.items()) {
            if (value.is_string()) values[key] = value.get<std::string>();
            else if (value.is_number_integer()) values[key] = value.get<std::int64_t>();
            else valid = false;
        }
    }
    if (!valid) {
        values.clear();
        std::error_code ignored;
        std::filesystem::rename(filePath(), dir / "prefs.json.corrupt", ignored);
        Log::write("Preference store unreadable, moved aside to prefs.json.corrupt");
    }
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::to_string(std::get<std::int64_t>(it->second));
}

std::int64_t PreferenceStore::getInt(const std::string& key, std::int64_t fallback) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* number = std::get_if<std::int64_t>(&it->second)) return *number;
    return fallback;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex);
    return values.count(key) > 0;
}

void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, value); }
void PreferenceStore::setInt(const std::string& key, std::int64_t value) { set(key, value); }

void PreferenceStore::set(const std::string& key, Value value) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = values.find(key);
        if (it != values.end() && it->second == value) return;  // unchanged: nothing to write
        values[key] = std::move(value);
        ++version;
    }
    wake.notify_one();
}

void PreferenceStore::deleteKey(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (values.erase(key) == 0) return;
        ++version;
    }
    wake.notify_one();
}

void PreferenceStore::flush() {
    if (!onDisk) return;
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
        writeFile(snapshot);  // a failed write is logged; the next change tries again
        lock.lock();
        writtenVersion = snapshotVersion;
        written.notify_all();
    }
}

bool PreferenceStore::writeFile(const std::map<std::string, Value>& snapshot) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : snapshot) {
        if (auto* text = std::get_if<std::string>(&value)) document[key] = *text;
        else document[key] = std::get<std::int64_t>(value);
    }
    // Replace invalid UTF-8 rather than throw: an exception here would end the writer thread, and
    // with it the app.
    std::string text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
