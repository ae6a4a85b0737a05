// The media features of the running app: screenshots into the gallery album, MP4 recordings with
// sound, and a picked background picture that survives restarts. Headless, in a sandbox.
#include <gtest/gtest.h>

#include <chrono>

#include <stb_image_write.h>

#include <csignal>
#include <fstream>
#include <regex>

#include "app/AppRunner.h"
#include "app/Picture.h"
#include "platform/media/RecordingRecovery.h"
#include "support/StoredSettings.h"
#include "unit/media/Mp4Probe.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> smallWindow{"--headless", "--size", "360x640"};

std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

long occurrences(const std::string& text, const std::string& what) {
    long n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Starts the app once so that the settings document is stored, then edits one parameter's "current".
void setParameter(const AppSandbox& box, const std::string& section, const std::string& name,
                  const nlohmann::json& current) {
    auto stored = StoredSettings::afterFirstStart(box, with(smallWindow, {"--frames", "2"}));
    stored.current(section, name) = current;
    stored.save();
}

void writeSolidPng(const fs::path& path, int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
    ASSERT_TRUE(stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3));
}

// Share of the window's pixels that are clearly red (the picked picture behind the fluid).
double redShare(const Picture& shot) {
    return shot.region().share([](auto p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; });
}

}  // namespace

TEST(MediaApp, ScreenshotsGoIntoTheAlbumNamedByDateAndTimeAsOpaquePngsOfTheWindowSizeAndNeverReplaceEachOther) {
    AppSandbox box;
    box.writeText("shots.jsonl", "{\"t\": 0.3, \"key\": \"F12\"}\n{\"t\": 0.5, \"key\": \"F12\"}\n{\"t\": 1.0, \"quit\": true}\n");
    AppRun run = box.run(with(smallWindow, {"--fixed-dt", "0.02", "--script", box.path("shots.jsonl").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto album = box.galleryDir() / "Vortelle";
    auto shots = filesIn(album, ".png");
    ASSERT_EQ(shots.size(), 2u) << run.output;
    // As the videos: "Vortelle 2026-05-17 14-03-09.png"; a second one within that second is numbered.
    const std::regex stamped("Vortelle \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}( 1)?\\.png");
    for (auto& file : shots) {
        EXPECT_TRUE(std::regex_match(file.filename().string(), stamped)) << file;
        Picture shot = Picture::load(file);
        EXPECT_EQ(shot.width, 360);
        EXPECT_EQ(shot.height, 640);
        EXPECT_EQ(shot.channels, 3) << file;
    }
    for (auto& file : shots) {
        EXPECT_NE(run.output.find("Media save result: True " + file.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Saved to " + file.string()), std::string::npos) << run.output;
    }
}

struct RecordingCase {
    const char* name;
    int quality;             // "Others" / "Record quality" value
    int width, height;       // expected video size
    const char* script;      // real-time seconds: the recording runs on the wall clock
    double seconds;          // expected length
};

class MediaRecording : public ::testing::TestWithParam<RecordingCase> {};

// Started and stopped by F10 (a third press falls into the finishing and does nothing), or
// stopped by quitting the app, which must still leave a complete file in the gallery.
TEST_P(MediaRecording, GivesAPlayableMp4WithH264AndStereoAacOfTheRecordedLength) {
    const RecordingCase& c = GetParam();
    AppSandbox box;
    setParameter(box, "Others", "Record quality", {{"name", "q"}, {"value", c.quality}});
    box.writeText("rec.jsonl", c.script);
    auto began = std::chrono::steady_clock::now();
    AppRun run = box.run(with(smallWindow, {"--script", box.path("rec.jsonl").string()}),
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + box.path("sound.raw").string()});
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(occurrences(run.output, "Recording started"), 1) << run.output;
    auto videos = filesIn(box.galleryDir(), ".mp4");
    ASSERT_EQ(videos.size(), 1u) << run.output;
    EXPECT_NE(run.output.find("Saved to " + videos[0].string()), std::string::npos) << run.output;
    Mp4Probe probe = Mp4Probe::read(videos[0]);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.width, c.width);
    EXPECT_EQ(probe.height, c.height);
    EXPECT_DOUBLE_EQ(probe.frameRate, 30);
    EXPECT_EQ(probe.audioCodec, "aac");
    EXPECT_EQ(probe.channels, 2);
    EXPECT_EQ(probe.sampleRate, 48000);
    // A recording lasts real time, while the script counts engine time, which falls behind real
    // time on a loaded machine (a frame advances it by at most a quarter second).
    EXPECT_GT(probe.seconds, c.seconds - 0.5);
    EXPECT_LT(probe.seconds, wallSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MediaRecording,
    ::testing::Values(
        RecordingCase{"StoppedByKeyHd", 720, 720, 1280,
                      "{\"t\": 0.5, \"key\": \"F10\"}\n{\"t\": 2.5, \"key\": \"F10\"}\n{\"t\": 2.52, \"key\": \"F10\"}\n"
                      "{\"t\": 4.0, \"quit\": true}\n",
                      2.0},
        RecordingCase{"StoppedByQuitFullHd", 1080, 1080, 1920,
                      "{\"t\": 0.5, \"key\": \"F10\"}\n{\"t\": 1.5, \"quit\": true}\n", 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture larger than the window is reduced until it just covers the window in either
// orientation, shown behind the fluid, stored as JPEG with its reduced size, and shown again at the
// next start without being picked again.
TEST(MediaApp, APickedPictureBecomesTheBackgroundAndComesBackAfterARestart) {
    AppSandbox box;
    setParameter(box, "Background", "Type", {{"name", "Image"}, {"value", "Image"}});
    writeSolidPng(box.galleryDir() / "red.png", 1440, 720, 230, 20, 20);
    box.writeText("pick.jsonl", "{\"t\": 0.2, \"key\": \"F9\"}\n{\"t\": 0.3, \"key\": \"Return\"}\n{\"t\": 0.6, \"quit\": true}\n");
    AppRun picked = box.run(with(smallWindow, {"--fixed-dt", "0.02", "--script", box.path("pick.jsonl").string(),
                                               "--screenshot", box.path("picked.png").string()}));
    ASSERT_EQ(picked.exitCode, 0) << picked.output;
    EXPECT_NE(picked.output.find("Image path: " + (box.galleryDir() / "red.png").string()), std::string::npos);
    auto prefs = box.prefs();
    EXPECT_EQ(prefs["width"], 1280);
    EXPECT_EQ(prefs["height"], 640);
    EXPECT_EQ(prefs["mip"], 11);
    auto photo = AppSandbox::readText(box.dataDir() / "Photo.png");
    ASSERT_GE(photo.size(), 3u);
    EXPECT_EQ(photo.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_NE(picked.output.find("File saved to" + (box.dataDir() / "Photo.png").string()), std::string::npos);
    EXPECT_GT(redShare(Picture::load(box.path("picked.png"))), 0.5);

    AppRun again = box.run(with(smallWindow, {"--fixed-dt", "0.02", "--frames", "20", "--screenshot",
                                              box.path("again.png").string()}));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("No saved background image found"), std::string::npos) << again.output;
    EXPECT_GT(redShare(Picture::load(box.path("again.png"))), 0.5);
}

// Cancelling the picker changes nothing: no stored picture, no sizes, the default background.
TEST(MediaApp, ACancelledPickChangesNothing) {
    AppSandbox box;
    writeSolidPng(box.galleryDir() / "red.png", 64, 64, 230, 20, 20);
    box.writeText("cancel.jsonl", "{\"t\": 0.2, \"key\": \"F9\"}\n{\"t\": 0.3, \"key\": \"Escape\"}\n{\"t\": 0.5, \"quit\": true}\n");
    AppRun run = box.run(with(smallWindow, {"--fixed-dt", "0.02", "--script", box.path("cancel.jsonl").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Image path: \n"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(box.dataDir() / "Photo.png"));
    EXPECT_FALSE(box.prefs().contains("width"));
}

// Picked under the default background colour, the picture still shows: the type becomes "Image"
// (and stays so). It fills the window with its proportions kept: of a 2 : 1 picture with a green
// band over its middle eighth, a portrait window shows only the middle, so the band spans far more
// of the window's width than the eighth a stretched picture would give it.
TEST(MediaApp, APicturePickedUnderABackgroundColourShowsFillingTheWindowWithItsProportions) {
    AppSandbox box;
    const int width = 800, height = 400;
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool band = x >= 350 && x < 450;
            auto* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = band ? 20 : 230, p[1] = band ? 230 : 20, p[2] = 20;
        }
    ASSERT_TRUE(stbi_write_png((box.galleryDir() / "band.png").c_str(), width, height, 3, rgb.data(), width * 3));
    box.writeText("pick.jsonl", "{\"t\": 0.2, \"key\": \"F9\"}\n{\"t\": 0.3, \"key\": \"Return\"}\n{\"t\": 0.6, \"quit\": true}\n");
    AppRun run = box.run(with(smallWindow, {"--fixed-dt", "0.02", "--script", box.path("pick.jsonl").string(),
                                            "--screenshot", box.path("shot.png").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto settings = StoredSettings::read(box);
    EXPECT_EQ(settings["sections"]["Background"]["Type"]["current"]["name"], "Image");

    // The band of 100 of the 225 picture columns a 360 x 640 window shows: 160 of its 360 columns.
    Picture shot = Picture::load(box.path("shot.png"));
    ASSERT_TRUE(shot.valid());
    const PixelRegion middle = shot.region().row(shot.height / 2);
    const long green = middle.count([](auto p) { return p[1] > 150 && p[0] < 90; });
    const long red = middle.count([](auto p) { return p[0] > 150 && p[1] < 90; });
    EXPECT_NEAR(green, 160, 12) << red;
    EXPECT_GT(red, 150);
}

namespace {
// Clearly red pixels where the recording indicator sits, at the top centre of the window.
long redDotPixels(const Picture& shot) {
    return shot.region().part(shot.width / 2 - 80, 0, shot.width / 2 + 80, 90).count([](auto p) {
        return p[0] > 180 && p[1] < 90 && p[2] < 90;
    });
}

const std::regex videoName("Vortelle [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\\.mp4");
}  // namespace

// While recording a red dot and the elapsed time show; the video is named by date and time. When
// the gallery refuses it (here its folder cannot be made), the video is kept, still playable, and
// the user is told where.
TEST(MediaApp, ARecordingShowsARedDotAndAVideoTheGalleryRefusesIsKeptWhereTheUserIsTold) {
    AppSandbox box;
    fs::remove_all(box.galleryDir());
    std::ofstream(box.galleryDir()) << "a file where the gallery folder should be";
    box.writeText("rec.jsonl",
                  "{\"t\": 0.3, \"key\": \"F10\"}\n{\"t\": 1.3, \"screenshot\": \"" + box.path("during.png").string() +
                      "\"}\n{\"t\": 1.5, \"key\": \"F10\"}\n{\"t\": 3.5, \"screenshot\": \"" +
                      box.path("after.png").string() + "\"}\n{\"t\": 3.6, \"quit\": true}\n");
    AppRun run = box.run(with(smallWindow, {"--script", box.path("rec.jsonl").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(redDotPixels(Picture::load(box.path("during.png"))), 40);
    EXPECT_EQ(redDotPixels(Picture::load(box.path("after.png"))), 0);

    auto kept = filesIn(box.dataDir() / "Recordings", ".mp4");
    ASSERT_EQ(kept.size(), 1u) << run.output;
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(), videoName)) << kept[0];
    EXPECT_NE(run.output.find("it is kept at " + kept[0].string()), std::string::npos) << run.output;
    Mp4Probe probe = Mp4Probe::read(kept[0]);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_GT(probe.seconds, 0.5);
}

// A recording killed with the app loses at most its last second: the next start puts what it
// holds into the gallery under its own date-and-time name and says so, and removes a leftover
// without a single picture. How long it ran is read from the sound it played (SDL's disk driver
// writes it at the pace of the clock the recording runs on), never from a clock of the test.
TEST(MediaApp, ARecordingCutShortByAKillLosesAtMostItsLastSecond) {
    for (double recorded : {1.2, 3.5}) {
        AppSandbox box;
        box.writeText("rec.jsonl", "{\"t\": 0.2, \"key\": \"F10\"}\n");
        const fs::path recordings = box.dataDir() / "Recordings", sound = box.path("sound.raw");
        constexpr double bytesPerSecond = 48000.0 * 2 * sizeof(float);  // the disk driver's stereo floats
        std::error_code ec;
        std::uintmax_t atStart = 0;
        bool started = false;
        av_log_set_level(AV_LOG_FATAL);  // reading a file under way makes the demuxer complain
        AppRun killed = box.runKilledWhen(
            with(smallWindow, {"--script", box.path("rec.jsonl").string()}),
            [&] {
                const std::uintmax_t played = fs::file_size(sound, ec);
                if (ec) return false;
                if (!started && box.outputSoFar().find("Recording started") != std::string::npos) {
                    started = true;
                    atStart = played;
                }
                return started && double(played - atStart) / bytesPerSecond >= recorded;
            },
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound.string()});
        EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;
        auto left = filesIn(recordings, ".mp4");
        ASSERT_EQ(left.size(), 1u) << recorded;
        const std::string name = left[0].filename().string();
        EXPECT_TRUE(std::regex_match(name, videoName)) << name;
        std::ofstream(recordings / "Vortelle 2020-01-01 00-00-00.mp4") << "a kill before the first picture";

        AppRun again = box.run(with(smallWindow, {"--fixed-dt", "0.02", "--frames", "30"}));
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_TRUE(filesIn(recordings, ".mp4").empty()) << recorded;
        EXPECT_NE(again.output.find("Removed an unplayable recording"), std::string::npos) << again.output;
        EXPECT_NE(again.output.find("A recording that was cut short was kept: " + name), std::string::npos)
            << again.output;
        Mp4Probe probe = Mp4Probe::read(box.galleryDir() / name);
        ASSERT_TRUE(probe.opened) << recorded;
        EXPECT_EQ(probe.videoCodec, "h264");
        EXPECT_GE(probe.seconds, recorded - 1.0) << recorded;
        EXPECT_GE(probe.videoFrames, static_cast<long>((recorded - 1.0) * 30)) << recorded;
    }
}

// Two quick presses of Rec: stopped before its first picture, a recording is not delivered and
// leaves nothing behind, and the user is told so; one frame later it has a picture and is saved.
TEST(MediaApp, ARecordingStoppedBeforeItsFirstPictureIsNotDelivered) {
    struct Case {
        const char* name;
        const char* fixedDt;
        double stop;  // engine seconds of the second press (the first is at 0.31, between two frames)
        bool kept;
    };
    for (const Case& c : {Case{"same frame", "0.02", 0.31, false}, Case{"within one slow frame", "0.1", 0.38, false},
                          Case{"next frame", "0.02", 0.33, true}}) {
        AppSandbox box;
        box.writeText("rec.jsonl", "{\"t\": 0.31, \"key\": \"F10\"}\n{\"t\": " + std::to_string(c.stop) +
                                       ", \"key\": \"F10\"}\n{\"t\": 1.5, \"quit\": true}\n");
        AppRun run = box.run(with(smallWindow, {"--fixed-dt", c.fixedDt, "--script", box.path("rec.jsonl").string()}));
        ASSERT_EQ(run.exitCode, 0) << c.name << run.output;
        auto videos = filesIn(box.galleryDir(), ".mp4");
        EXPECT_TRUE(filesIn(box.dataDir() / "Recordings", ".mp4").empty()) << c.name;
        if (!c.kept) {
            EXPECT_TRUE(videos.empty()) << c.name;
            EXPECT_NE(run.output.find("The recording was too short to keep"), std::string::npos) << c.name << run.output;
            EXPECT_EQ(run.output.find("Saved"), std::string::npos) << c.name << run.output;
            continue;
        }
        ASSERT_EQ(videos.size(), 1u) << c.name << run.output;
        EXPECT_NE(run.output.find("Saved to " + videos[0].string()), std::string::npos) << c.name << run.output;
        EXPECT_EQ(Mp4Probe::read(videos[0]).videoCodec, "h264") << c.name;
    }
}
