// The real app on a data folder that misbehaves: special files where prefs.json should be, writes
// that fail, a second instance writing the same folder. Each case asserts what the user keeps.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "../AppRunner.h"

namespace {
using Json = nlohmann::ordered_json;

long linesWith(const std::string& output, const std::string& text) {
    long count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
    return count;
}

const std::vector<std::string> briefRun = {"--headless", "--size", "270x585", "--fixed-dt", "0.05", "--frames", "4"};

std::string storedSettings(const AppSandbox& box) { return box.prefs()["settings"].get<std::string>(); }

struct SpecialFile {
    const char* name;
    std::function<void(const std::filesystem::path& prefs)> make;
};

class SpecialStoreFile : public ::testing::TestWithParam<SpecialFile> {};

// A FIFO once hung the start for ever, a link to /dev/zero grew memory until it ran out.
TEST_P(SpecialStoreFile, IsKeptAsideUnreadAndTheAppStartsOnDefaults) {
    AppSandbox box;
    auto prefs = box.dataDir() / "prefs.json";
    std::filesystem::remove(prefs);
    GetParam().make(prefs);
    auto run = box.run(briefRun);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linesWith(run.output, "Preference store unreadable, moved aside to prefs.json.corrupt"), 1) << run.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(box.dataDir() / "prefs.json.corrupt")));
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(prefs)));
    EXPECT_TRUE(Json::parse(storedSettings(box)).contains("sections"));  // a fresh store on the defaults
}

INSTANTIATE_TEST_SUITE_P(
    DataFolder, SpecialStoreFile,
    ::testing::Values(
        SpecialFile{"Fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        SpecialFile{"LinkToDevZero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        SpecialFile{"Folder", [](const auto& p) { std::filesystem::create_directory(p); }},
        SpecialFile{"LargerThan64MB", [](const auto& p) {
                        std::ofstream(p) << "{\"settings\": \"";
                        std::filesystem::resize_file(p, (64u << 20) + 1);  // sparse: costs no disk
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string threeChanges = R"({"t": 0.10, "menu": ["Fluid", "Speed"], "set": 0.5}
{"t": 0.20, "menu": ["Fluid", "Speed"], "set": 0.6}
{"t": 0.30, "menu": ["Presets", "Save as ..."], "set": "Mine"}
{"t": 0.50, "quit": true}
)";

struct FailedWrite {
    const char* name;
    std::function<AppRun(const AppSandbox& box, std::vector<std::string> arguments)> run;
    const char* reason;
};

class FailedWrites : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(FailedWrites, AreToldOnceInTheMessageLineAndLeaveNoTemporaryFile) {
    AppSandbox box;
    box.writeText("changes.jsonl", threeChanges);
    auto run = GetParam().run(box, {"--headless", "--size", "270x585", "--fixed-dt", "0.05", "--script",
                                    box.path("changes.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(linesWith(run.output, std::string("Settings could not be saved: ") + GetParam().reason), 1) << run.output;
    EXPECT_EQ(linesWith(run.output, "Settings could not be saved"), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(box.dataDir() / "prefs.json.tmp")));
    EXPECT_EQ(box.prefs(), nlohmann::json({{"tutorialShown", 1}})) << "the old store is untouched";
}

INSTANTIATE_TEST_SUITE_P(
    DataFolder, FailedWrites,
    ::testing::Values(
        // A disk that fills up part-way through the write: files may grow to 30 KB, the store needs more.
        FailedWrite{"DiskFull", [](const AppSandbox& box, std::vector<std::string> arguments) {
                        std::vector<std::string> all{"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 60; exec \"$0\" \"$@\"",
                                                     VORTELLE_BINARY, "--data-dir", box.dataDir().string(),
                                                     "--gallery-dir", box.galleryDir().string()};
                        all.insert(all.end(), arguments.begin(), arguments.end());
                        return box.runRaw(all);
                    }, "file too large"},
        FailedWrite{"DataFolderIsAFile", [](const AppSandbox& box, std::vector<std::string> arguments) {
                        box.writeText("not-a-folder", "x");
                        std::vector<std::string> all{VORTELLE_BINARY, "--data-dir", box.path("not-a-folder").string(),
                                                     "--gallery-dir", box.galleryDir().string()};
                        all.insert(all.end(), arguments.begin(), arguments.end());
                        return box.runRaw(all);
                    }, "not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

namespace {
Json builtInDefault() {
    return Json::parse(AppSandbox::readText(std::filesystem::path(VORTELLE_RESOURCE_DIR) / "settings.json"));
}

struct DamagedText {
    const char* name;
    std::function<std::string(Json& doc)> damage;  // the stored settings text
    bool keptAside;
};

class DamagedSettingsText : public ::testing::TestWithParam<DamagedText> {};

// The user's own value and the presets around the damage survive, Save works, and the text as it
// was is kept.
TEST_P(DamagedSettingsText, KeepsTheUsersValuesAndSaveStillWorks) {
    AppSandbox box;
    Json doc = builtInDefault();
    doc["sections"]["Fluid"]["Splat Force"]["current"] = 12.5;
    const std::string text = GetParam().damage(doc);
    std::ofstream(box.dataDir() / "prefs.json") << nlohmann::json{{"settings", text}, {"tutorialShown", 1}}.dump();
    box.writeText("save.jsonl", R"({"t": 0.10, "menu": ["Presets", "Save as ..."], "set": "Mine"}
{"t": 0.30, "quit": true}
)");
    auto run = box.run({"--headless", "--size", "270x585", "--fixed-dt", "0.05", "--script", box.path("save.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto prefs = box.prefs();
    auto stored = Json::parse(prefs["settings"].get<std::string>());
    EXPECT_EQ(stored["sections"]["Fluid"]["Splat Force"]["current"], 12.5);
    const Json& all = stored["Presets"]["Choose ..."]["all"];
    ASSERT_TRUE(all.is_array());
    EXPECT_EQ(all.back()["name"], "Mine");
    EXPECT_EQ(all.back()["value"]["Fluid"]["Splat Force"]["current"], 12.5);
    EXPECT_EQ(prefs.contains("settings.unreadable"), GetParam().keptAside) << run.output;
    if (GetParam().keptAside) {
        EXPECT_EQ(prefs["settings.unreadable"], text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DamagedSettingsText,
    ::testing::Values(
        DamagedText{"PresetsListIsNoArray", [](Json& d) {
                        d["Presets"]["Choose ..."]["all"] = {{"Calm", 1}};
                        return d.dump();
                    }, false},
        DamagedText{"ANumberNoDoubleHolds", [](Json& d) {
                        d["sections"]["Fluid"]["Speed"]["current"] = 777.25;
                        std::string text = d.dump();
                        return text.replace(text.find("777.25"), 6, "1e400");
                    }, true},
        DamagedText{"AMemberNestedTooDeep", [](Json& d) {
                        Json deep = Json::object();
                        for (int i = 0; i < 100; ++i) deep = Json{{"d", deep}};
                        d["sections"]["Fluid"]["Speed"]["deep"] = deep;
                        return d.dump();
                    }, true},
        DamagedText{"CutOffInThePresets", [](Json& d) {
                        std::string text = d.dump();
                        return text.substr(0, text.find("\"Presets\"") + 20);
                    }, true}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

// Two app instances on one data folder: A has read the store, B saves a preset and quits, then A
// saves its own. Both presets are kept, and each instance keeps its own look. A is held stopped
// while B runs, so the order does not depend on either's speed.
TEST(TwoInstances, KeepEachOthersPresets) {
    AppSandbox box;
    box.writeText("a.jsonl", R"({"t": 2.0, "menu": ["Presets", "Save as ..."], "set": "FromA"}
{"t": 2.5, "quit": true}
)");
    box.writeText("b.jsonl", R"({"t": 0.1, "menu": ["Fluid", "Speed"], "set": 2}
{"t": 0.2, "menu": ["Presets", "Save as ..."], "set": "FromB"}
{"t": 0.4, "quit": true}
)");
    const std::vector<std::string> common = {"--headless", "--size", "270x585", "--fixed-dt", "0.05", "--script"};
    auto argumentsFor = [&](const char* script) {
        auto arguments = common;
        arguments.push_back(box.path(script).string());
        return arguments;
    };
    AppRun b;
    auto a = box.runWith(argumentsFor("a.jsonl"), [&](pid_t pid) {
        // This line comes once the store is read and the scene is up.
        for (int i = 0; i < 1500 && box.outputDuring().find("No saved background image") == std::string::npos; ++i)
            usleep(10000);
        // Stopped outside a write of its own: the folder's lock, which every write holds, is ours
        // while it stops (a write it was about to begin waits, unheld).
        int folder = ::open(box.dataDir().c_str(), O_RDONLY | O_DIRECTORY);
        ::flock(folder, LOCK_EX);
        ::kill(pid, SIGSTOP);
        ::close(folder);
        b = box.run(argumentsFor("b.jsonl"));
        ::kill(pid, SIGCONT);
    });
    ASSERT_EQ(b.exitCode, 0) << b.output;
    ASSERT_EQ(a.exitCode, 0) << a.output;
    auto stored = Json::parse(storedSettings(box));
    std::vector<std::string> names;
    for (const auto& preset : stored["Presets"]["Choose ..."]["all"]) names.push_back(preset["name"]);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"FromB", "FromA"}));
    EXPECT_EQ(stored["sections"]["Fluid"]["Speed"]["current"], 1) << "A's own look";
}
