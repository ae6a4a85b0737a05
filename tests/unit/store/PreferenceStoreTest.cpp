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
        path = std::filesystem::temp_directory_path() / ("vortelle-store-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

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
    PreferenceStore reopened(dir.path);
    EXPECT_EQ(reopened.getString("settings"), "{\"a\":2}");
    EXPECT_EQ(reopened.getInt("sizeMigration"), 1);
    EXPECT_EQ(reopened.getString("never"), "");
    EXPECT_EQ(reopened.getInt("never"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.json.tmp"));
}

TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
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
