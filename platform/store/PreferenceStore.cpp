/*
 * Keeps the preferences in a map in memory and leaves storage to the backend methods. Opening
 * reads the stored text into the map before the writer starts. Afterwards each real change raises
 * a version under the mutex and, for a store on disk, asks for a write once the mutex is released.
 * Readers take the same mutex and see the new value at once, whether or not it is stored yet.
 */
#include "platform/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "platform/store/PreferenceFileReader.h"
#include "platform/sys/Log.h"

namespace {
PreferenceStore* currentStore = nullptr;
}

PreferenceStore* PreferenceStore::instance() { return currentStore; }
void PreferenceStore::setInstance(PreferenceStore* store) { currentStore = store; }

PreferenceStore::PreferenceStore(std::filesystem::path dataDir) : dir(std::move(dataDir)) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    // load() touches the map without the mutex, so it has to finish before the writer starts.
    load();
    startWriter();
}

PreferenceStore::PreferenceStore() : onDisk(false) {}

PreferenceStore::~PreferenceStore() {
    // Destroying a store that is not the current one leaves the registered pointer alone.
    if (currentStore == this) currentStore = nullptr;
    if (!onDisk) return;
    flush();
    stopWriter();
}

void PreferenceStore::load() {
    auto text = readStored();
    if (!text) return;
    auto file = PreferenceFileReader::read(*text);
    values = std::move(file.values);
    if (!file.damaged) return;
    // The damaged text goes aside whole, so nothing it held is lost; what could be read stays in
    // use and is written back at once as a clean store.
    std::string aside = keepUnreadableAside();
    if (values.empty()) {
        Log::write("Preference store unreadable, moved aside to " + aside);
    } else {
        // The version goes from 0 to 1 while writtenVersion is still 0, which marks the rescued
        // keys as not yet written.
        ++version;
        Log::write("Preference store partly unreadable, moved aside to " + aside + "; kept its " +
                   std::to_string(values.size()) + " readable keys");
    }
}

std::string PreferenceStore::serialize(const std::map<std::string, Value>& snapshot) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : snapshot) {
        if (auto* text = std::get_if<std::string>(&value)) document[key] = *text;
        else document[key] = std::get<std::int64_t>(value);
    }
    // Replace invalid UTF-8 rather than throw: an exception here would end the writer, and with it
    // the app.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An integer comes back as decimal text, so 42 reads as "42"; getInt() does not convert the other
// way and gives the fallback for a stored "42".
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
        // The variant compares type as well as content, so setting the integer 5 over the text "5"
        // counts as a change.
        if (it != values.end() && it->second == value) return;  // unchanged: nothing to write
        values[key] = std::move(value);
        ++version;
    }
    if (onDisk) requestWrite();
}

void PreferenceStore::deleteKey(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Deleting an absent key leaves the version alone and causes no write.
        if (values.erase(key) == 0) return;
        ++version;
    }
    if (onDisk) requestWrite();
}
