// The key-value preference store: text and integer values kept as one JSON object of key to string
// or integer, always written whole. The settings document is saved here on every change, many
// times a second during a slider drag, so setters only update memory and ask the backend to write
// the latest state soon. flush() returns once everything set so far is stored.
// Backends: PreferenceStoreDesktop.cpp keeps <data-dir>/prefs.json and writes it on a background
// thread (temporary file, fsync, rename: a crash never leaves a torn file); PreferenceStoreWeb.cpp
// keeps the same text in the browser's localStorage and writes it once the current frame is done.
// Another writer of the same store (a second app instance on the data folder, another browser tab)
// never loses what it wrote: each write re-reads the stored copy under its lock and merges it key by
// key with what this store changed since it last read it (setMerger merges within one key).
// Thread rule: all calls are made from the main thread; a writer thread lives inside this class and
// calls the mergers (which must therefore be plain functions of their arguments).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>

class PreferenceStore {
public:
    using Value = std::variant<std::string, std::int64_t>;

    // Opens (or creates) the store in `dataDir`. A damaged prefs.json is moved aside with one log
    // line, to prefs.json.corrupt or, when that exists, the first free prefs.json.corrupt.N (on the
    // web: the stored text under that name); every key that could still be read
    // (PreferenceFileReader) stays in the store and is written back. When no copy can be made (a
    // full quota, a folder that refuses) the original stays as it is and nothing is written this run.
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

    // Merges one key's value when this store and another writer both changed it since this store
    // last read or wrote it: `base` is that last value, `theirs` what is stored now, `ours` what this
    // store holds. Set before the first change of the key. Called on the writer's thread.
    using Merger = std::function<std::string(const std::string& base, const std::string& theirs, const std::string& ours)>;
    void setMerger(const std::string& key, Merger merger);
    // Counts the times another writer's values came into this store; a reader that keeps a copy of
    // a value compares it with the count it last saw and reads the value again.
    std::uint64_t outsideChanges() const;
    // Why writes fail ("no space left on device"), once per run of failed writes: the next failure
    // after a write that worked is told again. Nothing while writes work.
    std::optional<std::string> takeWriteFailure();

    void flush();  // blocks until the latest state is written (or has failed)
    // Another writer stored values (in a browser: the `storage` event of another tab): those of the
    // keys this store did not change come in at once. Main thread.
    void readOutsideChanges();
    const std::filesystem::path& dataDir() const { return dir; }  // empty in memory
    std::filesystem::path filePath() const { return dir / "prefs.json"; }

    // Largest stored text read; a bigger file (or anything that is not a regular file) is unreadable.
    static constexpr std::uintmax_t maxStoredBytes = 64u << 20;

private:
    using Values = std::map<std::string, Value>;
    struct Stored {
        enum class State { none, text, unreadable } state = State::none;
        std::string text;
    };

    void load();
    void set(const std::string& key, Value value);
    static std::string serialize(const Values& snapshot);
    // Writes `ours` merged with what another writer stored since; on success the merge is what this
    // store last read (`baseline`) and the keys this store did not change meanwhile take it.
    // Runs on the writer (desktop) or the main thread (web); never under `mutex`.
    void writeLatest(const Values& ours);
    Values merged(const Values& ours, const Values& theirs) const;
    Values storedNow();        // the stored values; `baseline` when none are readable
    void adopt(const Values& result, const Values& ours);  // takes `mutex`
    void noteWriteResult(const std::string& failure);      // takes `mutex`; "" when it worked

    // --- Backend ------------------------------------------------------------------------
    void startWriter();
    void stopWriter();
    void requestWrite();            // called after a change, outside the lock
    Stored readStored();            // what is stored; only a regular file of at most maxStoredBytes
    // Moves the stored copy to the first free prefs.json.corrupt[.N] and returns that name; nothing
    // when no copy could be made, and then the original stays where it is.
    std::optional<std::string> keepUnreadableAside();
    // One whole write; "" when it worked, else the reason, and nothing of it is left behind.
    std::string writeStored(const std::string& text);
    // Held across the re-read and the write, so two writers never interleave (desktop: a lock on
    // the data folder; a browser runs one tab's script at a time). unlockStored takes lockStored's
    // answer.
    int lockStored();
    void unlockStored(int held);
    void writerLoop();

    std::filesystem::path dir;
    mutable std::mutex mutex;
    std::condition_variable wake, written;
    Values values;
    Values baseline;                        // what this store last read or wrote (writing side only)
    std::string baselineText;               // the text of it, when this store wrote it
    std::map<std::string, Merger> mergers;  // under mutex
    // Keys another writer's values came into and that were not read since; a key set while unread
    // was set from an older value, and its next write merges even when nothing else changed.
    mutable std::set<std::string> unread;
    std::set<std::string> stale;
    std::uint64_t version = 0, writtenVersion = 0;
    std::uint64_t outside = 0;              // outsideChanges()
    bool stopping = false;
    bool onDisk = true;
    bool holdWrites = false;                // an unreadable original that could not be kept aside
    bool failing = false;                   // the latest write failed
    std::optional<std::string> failureToTell;
    std::thread writer;
};
