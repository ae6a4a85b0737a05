/*
 * Runs PreferenceStore against real folders and checks both what its getters return and what
 * prefs.json holds, which the tests parse for themselves. Damage is planted in the file before a
 * store is constructed, because loading, moving the bad copy aside and logging belong to
 * construction. Changes go through the setters and are compared with the file after flush(). The
 * folder is declared ahead of its stores, so it still exists while they are destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"

namespace {
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The process id and the test's name keep test processes running side by side apart. Loops
        // get the same path each round, which works because the destructor removes the folder at
        // the end of the round.
        path = std::filesystem::temp_directory_path() / ("vortelle-store-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A file that cannot be opened reads as an empty string. json::parse throws on that, so a missing
// prefs.json fails a test and does not pass for an empty object.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(PreferenceStore, ValuesSurviveAReopenAsAJsonObjectOfStringsAndIntegers) {
    TempDir dir;
    {
        PreferenceStore store(dir.path);
        store.setString("settings", "{\"a\":1}");
        store.setInt("sizeMigration", 1);
        store.setString("settings", "{\"a\":2}");  // replaces
        store.flush();
        auto file = nlohmann::json::parse(readText(dir.path / "prefs.json"));
        EXPECT_EQ(file["settings"], "{\"a\":2}");
        EXPECT_EQ(file["sizeMigration"], 1);
    }
    // The first store is gone here, so these values can only come from the file.
    PreferenceStore reopened(dir.path);
    EXPECT_EQ(reopened.getString("settings"), "{\"a\":2}");
    EXPECT_EQ(reopened.getInt("sizeMigration"), 1);
    EXPECT_EQ(reopened.getString("never"), "");
    EXPECT_EQ(reopened.getInt("never"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.json.tmp"));
}

TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Not JSON, no object at the top, a fraction, a nested object: none leaves a string or an
    // integer to keep.
    for (std::string bad : {"{not json", "[1,2]", "{\"a\": 1.5}", "{\"a\": {\"b\": 1}}"}) {
        TempDir dir;
        std::ofstream(dir.path / "prefs.json") << bad;
        Log::Capture log;
        PreferenceStore store(dir.path);
        EXPECT_FALSE(store.hasKey("a")) << bad;
        EXPECT_EQ(readText(dir.path / "prefs.json.corrupt"), bad);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(PreferenceStore, ADamagedFileKeepsEveryReadableKey) {
    struct Case { std::string text; nlohmann::json kept; };
    const nlohmann::json doc = {{"settings", "{\"sections\":{}}"}, {"n", 5}};
    // In turn: a fraction is dropped; the invalid byte FF becomes U+FFFD (EF BF BD) and its key
    // stays; a nested object and a null are dropped while 5.0 is kept as the integer 5; a text cut
    // off in mid-value keeps the members before the cut.
    for (const auto& c : std::vector<Case>{
             {R"({"width": 1.5, "settings": "{\"sections\":{}}", "n": 5})", doc},
             {"{\"a\": \"x\xffy\", \"settings\": \"{\\\"sections\\\":{}}\", \"n\": 5}",
              {{"a", "x\xef\xbf\xbdy"}, {"settings", "{\"sections\":{}}"}, {"n", 5}}},
             {R"({"settings": "{\"sections\":{}}", "deep": {"x": [1]}, "n": 5.0, "no": null})", doc},
             {R"({"settings": "{\"sections\":{}}", "n": 5, "cut": tr)", doc},
             // A syntax error early costs only its own member.
             {R"({"early": tru, "settings": "{\"sections\":{}}", "odd": [1,, "n": 5})", doc}}) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        std::ofstream(dir.path / "prefs.json", std::ios::binary) << c.text;
        Log::Capture log;
        {
            PreferenceStore store(dir.path);
            for (auto& [key, value] : c.kept.items()) {
                if (value.is_string()) EXPECT_EQ(store.getString(key), value.get<std::string>()) << key;
                else EXPECT_EQ(store.getInt(key), value.get<std::int64_t>()) << key;
            }
        }
        EXPECT_EQ(readText(dir.path / "prefs.json.corrupt"), c.text);  // the whole file, kept aside
        EXPECT_EQ(nlohmann::json::parse(readText(dir.path / "prefs.json")), c.kept);  // written back clean
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("prefs.json.corrupt"), std::string::npos);
    }
}

TEST(PreferenceStore, AnEarlierCopyKeptAsideIsNeverOverwritten) {
    TempDir dir;
    const std::vector<std::string> names = {"prefs.json.corrupt", "prefs.json.corrupt.1", "prefs.json.corrupt.2"};
    for (size_t i = 0; i < names.size(); ++i) {
        std::ofstream(dir.path / "prefs.json") << "{damaged " << i;
        Log::Capture log;
        PreferenceStore store(dir.path);
        // The first name is a prefix of the other two, so this check alone cannot tell the copies
        // apart. The contents compared after the loop do: each must still hold its own round's
        // number.
        EXPECT_TRUE(log.contains(names[i])) << i;
    }
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(readText(dir.path / names[i]), "{damaged " + std::to_string(i));
}

TEST(PreferenceStore, ManyRapidChangesEndWithTheLatestStateOnDisk) {
    TempDir dir;
    PreferenceStore store(dir.path);
    for (int i = 0; i < 2000; ++i) store.setInt("drag", i);
    store.flush();
    EXPECT_EQ(nlohmann::json::parse(readText(dir.path / "prefs.json"))["drag"], 1999);
    store.deleteKey("drag");
    store.flush();
    EXPECT_FALSE(nlohmann::json::parse(readText(dir.path / "prefs.json")).contains("drag"));
}

// Two app instances on one data folder: each write re-reads the file and keeps the other's keys; a
// key both changed goes through its merger, which is handed what this store last read.
TEST(PreferenceStore, TwoWritersOfOneFolderKeepEachOthersValues) {
    TempDir dir;
    {
        PreferenceStore seed(dir.path);
        seed.setString("list", "base");
        seed.setInt("both", 1);
    }
    // Both stores load the seeded file before either writes, so "base" is what each last read for
    // the list.
    PreferenceStore a(dir.path), b(dir.path);
    std::string seenBase, seenTheirs;
    // Only this store needs a merger: the other one writes first and finds the file as it read it.
    // Joining ours before theirs shows in the result "a+b" that the arguments arrive in the right
    // order.
    a.setMerger("list", [&](const std::string& base, const std::string& theirs, const std::string& ours) {
        seenBase = base;
        seenTheirs = theirs;
        return ours + "+" + theirs;
    });
    b.setInt("fromB", 2);
    b.setString("list", "b");
    b.flush();
    // The shared key first: the writer may take the two changes in one write or in two, and either
    // way the first write is the one that meets the other writer's "b".
    a.setString("list", "a");
    a.setInt("fromA", 1);
    a.flush();
    auto file = nlohmann::json::parse(readText(dir.path / "prefs.json"));
    EXPECT_EQ(file["fromA"], 1);
    EXPECT_EQ(file["fromB"], 2);
    EXPECT_EQ(file["both"], 1);
    EXPECT_EQ(file["list"], "a+b");
    EXPECT_EQ(seenBase, "base");
    EXPECT_EQ(seenTheirs, "b");
    // What came in from the other writer reads back here, and is counted.
    EXPECT_EQ(a.getInt("fromB"), 2);
    // Two keys came in, fromB and list, yet the count is 1: it does not go by keys.
    EXPECT_EQ(a.outsideChanges(), 1u);
    // A key the other writer deleted stays deleted unless this one changed it.
    b.deleteKey("both");
    b.flush();
    a.setInt("fromA", 3);
    a.flush();
    EXPECT_FALSE(nlohmann::json::parse(readText(dir.path / "prefs.json")).contains("both"));
}

// A write that fails is told once, the next change tries again, and once writes work the next
// failure is told again.
TEST(PreferenceStore, AFailedWriteIsToldOnceAndTheNextChangeTriesAgain) {
    TempDir dir;
    auto folder = dir.path / "data";
    PreferenceStore store(folder);
    // A regular file in the folder's place makes writing fail whatever rights the user running the
    // test has, which taking away permissions would not do for root.
    auto breakFolder = [&] {
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "a file where the folder was";
    };
    auto mendFolder = [&] {
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
    };
    breakFolder();
    Log::Capture log;
    store.setInt("a", 1);
    store.flush();
    EXPECT_EQ(store.takeWriteFailure(), std::optional<std::string>("not a directory"));
    store.setInt("a", 2);
    store.flush();
    EXPECT_EQ(store.takeWriteFailure(), std::nullopt) << "told once";
    mendFolder();
    store.setInt("a", 3);
    store.flush();
    // Nothing to tell because the write worked this time, not because it was told before; the
    // file's content on the next line shows the difference.
    EXPECT_EQ(store.takeWriteFailure(), std::nullopt);
    EXPECT_EQ(nlohmann::json::parse(readText(folder / "prefs.json"))["a"], 3);
    breakFolder();
    store.setInt("a", 4);
    store.flush();
    EXPECT_EQ(store.takeWriteFailure(), std::optional<std::string>("not a directory")) << "told again";
    // One line for each of the two runs of failures; the repeated failure at value 2 added none.
    EXPECT_EQ(log.lines().size(), 2u);
    mendFolder();
}
