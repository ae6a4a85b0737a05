// The key-value preference store: text and integer values kept as one JSON object of key to string
// or integer, always written whole. The settings document is saved here on every change, many
// times a second during a slider drag, so setters only update memory and ask the backend to write
// the latest state soon. flush() returns once everything set so far is stored.
// Backends: PreferenceStoreDesktop.cpp keeps <data-dir>/prefs.json and writes it on a background
// thread (temporary file, fsync, rename: a crash never leaves a torn file); PreferenceStoreWeb.cpp
// keeps the same text in the browser's localStorage and writes it once the current frame is done.
// Thread rule: all calls are made from the main thread; a writer thread lives inside this class.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

class PreferenceStore {
public:
    using Value = std::variant<std::string, std::int64_t>;

    // Opens (or creates) the store in `dataDir`. A damaged prefs.json is moved aside with one log
    // line, to prefs.json.corrupt or, when that exists, the first free prefs.json.corrupt.N (on the
    // web: the stored text under that name); every key that could still be read
    // (PreferenceFileReader) stays in the store and is written back.
    explicit PreferenceStore(std::filesystem::path dataDir);
    // A store kept in memory only: no folder, no file, no writer thread (fuzzing, benchmarks).
    PreferenceStore();
    ~PreferenceStore();  // flushes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store of the running app; null until the host has opened one.
    static PreferenceStore* instance();
    static void setInstance(PreferenceStore* store);

    std::string getString(const std::string& key, const std::string& fallback = "") const;  // "" when absent
    std::int64_t getInt(const std::string& key, std::int64_t fallback = 0) const;           // 0 when absent
    bool hasKey(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, std::int64_t value);
    void deleteKey(const std::string& key);

    void flush();  // blocks until the latest state is written
    const std::filesystem::path& dataDir() const { return dir; }  // empty in memory
    std::filesystem::path filePath() const { return dir / "prefs.json"; }

private:
    void load();
    void set(const std::string& key, Value value);
    static std::string serialize(const std::map<std::string, Value>& snapshot);

    // --- Backend ------------------------------------------------------------------------
    void startWriter();
    void stopWriter();
    void requestWrite();                        // called after a change, outside the lock
    std::optional<std::string> readStored();    // the stored text; nothing when none is stored
    std::string keepUnreadableAside();          // the stored text goes to the first free
                                                // prefs.json.corrupt[.N]; returns that name
    bool writeStored(const std::string& text);  // one whole write; logs a failure
    void writerLoop();

    std::filesystem::path dir;
    mutable std::mutex mutex;
    std::condition_variable wake, written;
    std::map<std::string, Value> values;
    std::uint64_t version = 0, writtenVersion = 0;
    bool stopping = false;
    bool onDisk = true;
    std::thread writer;
};
