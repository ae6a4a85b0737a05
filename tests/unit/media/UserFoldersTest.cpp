/*
 * Covers two settings a recording or picture export depends on: the folder it goes to and the
 * format it has. The folder tests go from parsing one entry of a user-dirs text to the full
 * lookup, which they steer through environment variables and a temporary config folder. The format
 * test compares sizes derived from a screen with a table, then pins the defaults.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/media/RecordingFormat.h"
#include "platform/media/UserFolders.h"

TEST(UserFolders, ReadsTheEntriesOfUserDirsFiles) {
    const auto home = UserFolders::home();
    struct Case {
        std::string text;
        std::optional<std::filesystem::path> expected;
    };
    // The second case shows that another key's line is passed over and that blanks around the
    // entry do no harm.
    const Case cases[] = {
        {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
        {"XDG_VIDEOS_DIR=\"$HOME/V\"\n  XDG_PICTURES_DIR=\"/data/pics\"  \n", std::filesystem::path("/data/pics")},
        {"XDG_PICTURES_DIR=$HOME/Bilder\n", std::nullopt},       // unquoted
        {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},  // neither $HOME nor absolute
        {"XDG_PICTURESQUE=\"/x\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(UserFolders::parseEntry(c.text, "XDG_PICTURES_DIR"), c.expected) << c.text;
}

TEST(UserFolders, EnvironmentThenConfigFileThenHome) {
    TempFolder config;
    std::ofstream(config.path / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"/srv/films\"\n";
    setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(UserFolders::pictures(), "/srv/pics");
    EXPECT_EQ(UserFolders::videos(), "/srv/films");
    // The config file names only the videos folder, so without the variable the pictures fall
    // through to the home folder.
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(UserFolders::pictures(), UserFolders::home() / "Pictures");
    // The environment belongs to the whole process, so the setting must not outlive the test.
    unsetenv("XDG_CONFIG_HOME");
}

TEST(RecordingFormat, SizeFollowsQualityAndOrientationOnly) {
    struct Case {
        int screenWidth, screenHeight;
        bool fullHd;
        int width, height;
    };
    // The screen's proportions are not kept: 800 × 600 gives 1280 × 720. A square screen counts as
    // portrait.
    const Case cases[] = {{1080, 2340, true, 1080, 1920}, {2340, 1080, true, 1920, 1080}, {1080, 2340, false, 720, 1280},
                          {800, 600, false, 1280, 720},   {1000, 1000, true, 1080, 1920}};
    for (const Case& c : cases) {
        auto format = RecordingFormat::forScreen(c.screenWidth, c.screenHeight, c.fullHd, 44100);
        EXPECT_EQ(format.width, c.width) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(format.height, c.height) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(format.sampleRate, 44100);
    }
    RecordingFormat format;
    EXPECT_EQ(format.frameRate, 30);
    EXPECT_EQ(format.videoBitRate, 5'909'760);
    EXPECT_EQ(format.keyframeInterval, 3);
    EXPECT_EQ(format.channels, 2);
}
