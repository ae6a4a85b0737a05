// The key-value preference store: text and integer values kept in <data-dir>/prefs.json, a JSON
// object of key to string or integer. The settings document is saved here on every change, many
// times a second during a slider drag, so setters only update memory and wake a background writer
// that always writes the latest state (temporary file, fsync, rename: a crash never leaves a torn
// file). flush() waits until everything set so far is on disk.
// Thread rule: all calls are made from the main thread; the writer thread lives inside this class.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

class PreferenceStore {
public:
    using Value = std::variant<std::string, std::int64_t>;

    // Opens (or creates) the store in `dataDir`. An unreadable prefs.json is moved aside to
    // prefs.json.corrupt with one log line, and the store starts empty.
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
    void writerLoop();
    bool writeFile(const std::map<std::string, Value>& snapshot);

    std::filesystem::path dir;
    mutable std::mutex mutex;
    std::condition_variable wake, written;
    std::map<std::string, Value> values;
    std::uint64_t version = 0, writtenVersion = 0;
    bool stopping = false;
    bool onDisk = true;
    std::thread writer;
};
