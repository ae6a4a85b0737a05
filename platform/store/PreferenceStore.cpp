/*
 * Keeps the preferences as a map in memory and reconciles it with the stored copy through a
 * three-way merge. Setters change `values` under `mutex` and then ask the backend for a write.
 * writeLatest() takes a snapshot of that map, re-reads the store, merges both against `baseline`,
 * writes the whole text, and passes the outcome to adopt(), which brings the other writer's values
 * into memory. readOutsideChanges() follows the same path but leaves the writing to a later
 * request.
 */
#include "platform/store/PreferenceStore.h"

#include <utility>
#include <vector>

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
    // Has to come before startWriter(): load() touches `values`, `baseline` and `version` without
    // taking `mutex`.
    load();
    startWriter();
}

// With `onDisk` false, setters skip requestWrite() and the destructor has no writer to flush or
// stop.
PreferenceStore::PreferenceStore() : onDisk(false) {}

PreferenceStore::~PreferenceStore() {
    // Another store may have been made current since, so only this store's own registration is
    // cleared.
    if (currentStore == this) currentStore = nullptr;
    if (!onDisk) return;
    flush();
    stopWriter();
}

void PreferenceStore::load() {
    Stored stored = readStored();
    if (stored.state == Stored::State::none) return;
    // An unreadable copy becomes an empty, damaged result, so it goes through the same set-aside
    // steps as a partly readable one.
    auto file = stored.state == Stored::State::text ? PreferenceFileReader::read(stored.text) : PreferenceFileReader::Result{{}, true};
    values = std::move(file.values);
    baseline = values;
    if (!file.damaged) return;
    // The damaged copy goes aside whole, so nothing it held is lost; what could be read stays in
    // use and is written back at once as a clean store.
    auto aside = keepUnreadableAside();
    if (!aside) {
        // Writing now would put a new store over the only copy: it stays, and this run keeps
        // everything in memory.
        holdWrites = true;
        // Marks the state as unsaved; a write attempted for it ends in writeLatest()'s
        // `holdWrites` branch, which records the reason for takeWriteFailure().
        ++version;
        Log::write("Preference store unreadable and no copy of it could be kept; it stays as it is and nothing is saved");
    } else if (values.empty()) {
        Log::write("Preference store unreadable, moved aside to " + *aside);
    } else {
        ++version;
        Log::write("Preference store partly unreadable, moved aside to " + *aside + "; kept its " +
                   std::to_string(values.size()) + " readable keys");
    }
}

void PreferenceStore::setMerger(const std::string& key, Merger merger) {
    std::lock_guard<std::mutex> lock(mutex);
    mergers[key] = std::move(merger);
}

std::uint64_t PreferenceStore::outsideChanges() const {
    std::lock_guard<std::mutex> lock(mutex);
    return outside;
}

std::optional<std::string> PreferenceStore::takeWriteFailure() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(failureToTell, std::nullopt);
}

void PreferenceStore::noteWriteResult(const std::string& failure) {
    std::lock_guard<std::mutex> lock(mutex);
    if (failure.empty()) {
        failing = false;
        return;
    }
    // Only the first failure of a run is logged and kept: fail, fail, success, fail gives two
    // messages. A success does not discard a message nobody has taken yet.
    if (failing) return;
    failing = true;
    failureToTell = failure;
    Log::write("Could not write the preference store: " + failure);
}

namespace {
const PreferenceStore::Value* lookUp(const std::map<std::string, PreferenceStore::Value>& values, const std::string& key) {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// Null stands for an absent key: two absent keys are equal, and an absent one differs from any
// value.
bool same(const PreferenceStore::Value* a, const PreferenceStore::Value* b) { return a && b ? *a == *b : a == b; }

// The keys of either map, each once.
std::vector<std::string> keysOf(const std::map<std::string, PreferenceStore::Value>& a,
                                const std::map<std::string, PreferenceStore::Value>& b) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : a) keys.push_back(key);
    for (const auto& [key, value] : b)
        if (!a.count(key)) keys.push_back(key);
    return keys;
}
}  // namespace

// Starts from `theirs` and applies only what changed here since `baseline`. With baseline {a:1,
// b:1}, ours {a:2, b:1} and theirs {a:1, b:3, c:4}, the result is {a:2, b:3, c:4}: a is our
// change, b and c are theirs.
PreferenceStore::Values PreferenceStore::merged(const Values& ours, const Values& theirs) const {
    std::map<std::string, Merger> merge;
    std::set<std::string> setFromOlder;
    {
        // Copied so that the mergers below run without `mutex` held and cannot block the setters.
        std::lock_guard<std::mutex> lock(mutex);
        merge = mergers;
        setFromOlder = stale;
    }
    Values result = theirs;
    for (const std::string& key : keysOf(ours, baseline)) {
        const Value* mine = lookUp(ours, key);
        const Value* base = lookUp(baseline, key);
        const Value* other = lookUp(theirs, key);
        if (same(mine, base)) continue;  // unchanged here: whatever is stored stands
        // A deletion here wins even over a value the other writer changed. In the opposite case, a
        // key deleted there but changed here comes back with our value.
        if (!mine) {
            result.erase(key);  // deleted here
            continue;
        }
        auto merger = merge.find(key);
        auto* mineText = std::get_if<std::string>(mine);
        auto* baseText = base ? std::get_if<std::string>(base) : nullptr;
        auto* otherText = other ? std::get_if<std::string>(other) : nullptr;
        // Both changed it: a key with a merger keeps what each side added; any other key is ours.
        bool bothChanged = !same(other, base) || setFromOlder.count(key);
        // Merging needs text on both sides; an integer or a key missing from the store falls
        // through to our value. A key with no text in `baseline` gives the merger an empty base.
        if (bothChanged && merger != merge.end() && mineText && otherText)
            result[key] = merger->second(baseText ? *baseText : std::string(), *otherText, *mineText);
        else
            result[key] = *mine;
    }
    return result;
}

// Brings into memory the values in which the merge differs from the snapshot `ours`, and counts
// one outside change however many keys came in.
void PreferenceStore::adopt(const Values& result, const Values& ours) {
    std::lock_guard<std::mutex> lock(mutex);
    bool changed = false;
    for (const std::string& key : keysOf(result, ours)) {
        const Value* now = lookUp(result, key);
        const Value* mine = lookUp(ours, key);
        if (same(now, mine)) continue;
        // A key set again on the main thread since `ours` was taken keeps that newer value.
        if (!same(lookUp(values, key), mine)) continue;
        if (now) values[key] = *now;
        else values.erase(key);
        // Until getString() reads this key, a caller may still be working from the old value, so
        // set() will mark its change as stale.
        unread.insert(key);
        changed = true;
    }
    if (changed) ++outside;
}

PreferenceStore::Values PreferenceStore::storedNow() {
    // A copy gone or damaged since is no other writer's work: it counts as unchanged.
    Stored stored = readStored();
    if (stored.state != Stored::State::text) return baseline;
    if (stored.text == baselineText) return baseline;  // nobody wrote since: no parse needed
    auto file = PreferenceFileReader::read(stored.text);
    // A partly readable copy is not used, because its lost keys would look like deletions by
    // another writer and vanish from the merge.
    return file.damaged ? baseline : std::move(file.values);
}

void PreferenceStore::readOutsideChanges() {
    Values theirs = storedNow();
    Values ours;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ours = values;
    }
    Values result = merged(ours, theirs);
    // The baseline becomes `theirs`, not `result`, since the merge is not stored yet: our changes
    // must still count as changes at the next write.
    baseline = theirs;
    baselineText.clear();  // read, not written here: the next write parses what is stored
    adopt(result, ours);
    if (result != theirs) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++version;
        }
        requestWrite();
    }
}

void PreferenceStore::writeLatest(const Values& ours) {
    if (holdWrites) {
        noteWriteResult("the stored settings are unreadable and no copy of them could be kept");
        return;
    }
    // The lock spans the re-read and the write; otherwise another writer could store something in
    // between and have it overwritten.
    int held = lockStored();
    Values result = merged(ours, storedNow());
    std::string text = serialize(result);
    std::string failure = writeStored(text);
    unlockStored(held);
    noteWriteResult(failure);
    // After a failure `baseline` stays as it was, so the next attempt still sees every unsaved
    // change as ours.
    if (!failure.empty()) return;
    baseline = result;
    baselineText = std::move(text);
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [key, value] : ours)
            if (!unread.count(key)) stale.erase(key);  // merged into what is stored now
    }
    adopt(result, ours);
}

std::string PreferenceStore::serialize(const Values& snapshot) {
    // Created as an object explicitly: a default JSON value would write an empty store as null,
    // which the reader reports as damaged.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : snapshot) {
        if (auto* text = std::get_if<std::string>(&value)) document[key] = *text;
        else document[key] = std::get<std::int64_t>(value);
    }
    // Replace invalid UTF-8 rather than throw: an exception here would end the writer, and with it
    // the app.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard<std::mutex> lock(mutex);
    unread.erase(key);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::to_string(std::get<std::int64_t>(it->second));
}

std::int64_t PreferenceStore::getInt(const std::string& key, std::int64_t fallback) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // Text is not parsed as a number, while getString() does turn integers into text: a stored 7
    // reads as "7" there, but a stored "7" gives the fallback here.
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
        // The comparison includes the type, so integer 7 replaces text "7" and is written.
        if (it != values.end() && it->second == value) return;  // unchanged: nothing to write
        if (unread.count(key)) stale.insert(key);
        values[key] = std::move(value);
        ++version;
    }
    // Called after the lock's scope ends, as requestWrite() must run outside `mutex`.
    if (onDisk) requestWrite();
}

void PreferenceStore::deleteKey(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The key stays in `baseline`, and its absence from `values` is how merged() recognises
        // the deletion.
        if (values.erase(key) == 0) return;
        ++version;
    }
    if (onDisk) requestWrite();
}
