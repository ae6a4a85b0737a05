// The installed app: a DESTDIR staging of `cmake --install`, moved elsewhere, runs with its own
// resources; its desktop entry and AppStream entry pass the desktop's validators; the Debian
// package made by scripts/package holds the same files.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <regex>

#include "../AppRunner.h"
#include "../Picture.h"

namespace {
namespace fs = std::filesystem;

const fs::path buildDir = fs::path(VORTELLE_BINARY).parent_path();
const std::string appId = "app.vortelle.Vortelle";
const int iconSizes[] = {48, 64, 128, 256, 512};

// Runs `cmake --install` of this build into <sandbox>/stage under `prefix`; the staged prefix folder.
fs::path stageInstall(const AppSandbox& box, const std::string& prefix) {
    auto run = box.runRaw({"/usr/bin/env", "DESTDIR=" + box.path("stage").string(), "cmake", "--install",
                           buildDir.string(), "--prefix", prefix});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return box.path("stage") / fs::path(prefix).relative_path();
}

// The value of `key` in a desktop entry's text, empty when absent.
std::string desktopKey(const std::string& entry, const std::string& key) {
    std::smatch match;
    return std::regex_search(entry, match, std::regex("(^|\n)" + key + "=([^\n]*)")) ? match[2].str() : "";
}

// Share of the pixels that are plainly red; the built-in colour fields' pinks and oranges are not.
double redShare(const Picture& shot) {
    return shot.region().share([](auto p) { return p[0] > 120 && p[1] < 60 && p[2] < 60; });
}
}  // namespace

TEST(Install, AMovedInstalledTreeRunsWithItsOwnResources) {
    AppSandbox box;
    fs::path staged = stageInstall(box, "/opt/vortelle");
    fs::path moved = box.path("moved");
    fs::rename(staged, moved);

    // The moved tree's colour field for position-based dye becomes plain red: red dye in the
    // picture shows that the binary reads its own tree, not the build tree it was made in.
    std::vector<std::uint8_t> red(32 * 32 * 3);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    ASSERT_TRUE(stbi_write_png((moved / "share/vortelle/Textures/0.png").c_str(), 32, 32, 3, red.data(), 32 * 3));

    std::string script = "{\"t\": 0.05, \"menu\": [\"Color\", \"Type\"], \"set\": \"Pos. based gradient\"}\n";
    for (int stroke = 0; stroke < 4; ++stroke) {
        double t = 0.1 + stroke * 0.12;
        int y = 80 + stroke * 130;
        script += "{\"t\": " + std::to_string(t) + ", \"touch\": \"down\", \"id\": 0, \"x\": 20, \"y\": " + std::to_string(y) + "}\n";
        for (int step = 1; step <= 4; ++step)
            script += "{\"t\": " + std::to_string(t + step * 0.02) + ", \"touch\": \"move\", \"id\": 0, \"x\": " +
                      std::to_string(20 + step * 55) + ", \"y\": " + std::to_string(y) + "}\n";
        script += "{\"t\": " + std::to_string(t + 0.1) + ", \"touch\": \"up\", \"id\": 0}\n";
    }
    // The menu opens (its pictures are looked up) and closes again before the picture is taken.
    script += "{\"t\": 0.7, \"key\": \"Escape\"}\n{\"t\": 0.9, \"key\": \"Escape\"}\n{\"t\": 1.2, \"quit\": true}\n";
    box.writeText("stir.jsonl", script);

    auto run = box.runRaw({(moved / "bin/vortelle").string(), "--data-dir", box.dataDir().string(), "--gallery-dir",
                           box.galleryDir().string(), "--headless", "--size", "270x585", "--fixed-dt", "0.016",
                           "--script", box.path("stir.jsonl").string(), "--screenshot", box.path("shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("not found"), std::string::npos) << "every picture of the menu and the icon is found\n"
                                                               << run.output;
    auto shot = Picture::load(box.path("shot.png"));
    ASSERT_TRUE(shot.valid());
    EXPECT_GT(redShare(shot), 0.06) << "the dye takes its colour from the moved tree's picture";
}

TEST(Install, TheDesktopEntryAndTheAppStreamEntryPassTheValidatorsAndPointAtInstalledFiles) {
    AppSandbox box;
    fs::path usr = stageInstall(box, "/usr");
    fs::path desktop = usr / "share/applications" / (appId + ".desktop");
    fs::path metainfo = usr / "share/metainfo" / (appId + ".metainfo.xml");

    auto desktopCheck = box.runRaw({"/usr/bin/env", "desktop-file-validate", desktop.string()});
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.output;
    EXPECT_EQ(desktopCheck.output, "") << "no warnings either";
    auto appstreamCheck = box.runRaw({"/usr/bin/env", "appstreamcli", "validate", "--no-net", metainfo.string()});
    EXPECT_EQ(appstreamCheck.exitCode, 0) << appstreamCheck.output;

    // What the entries name is there: the binary on the prefix's bin, an icon in every size, the entry itself.
    std::string entry = AppSandbox::readText(desktop);
    EXPECT_TRUE(fs::is_regular_file(usr / "bin" / desktopKey(entry, "Exec"))) << desktopKey(entry, "Exec");
    std::string icon = desktopKey(entry, "Icon");
    for (int size : iconSizes) {
        auto file = usr / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (icon + ".png");
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(stbi_info(file.c_str(), &width, &height, &channels)) << file;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(channels, 4) << "an icon is a shape on a transparent ground";
    }
    EXPECT_NE(AppSandbox::readText(metainfo).find("<launchable type=\"desktop-id\">" + desktop.filename().string()),
              std::string::npos);
}

TEST(Install, ThePackageHoldsTheBinaryResourcesDesktopEntryIconsAndAppStreamEntry) {
    AppSandbox box;
    auto package = box.runRaw({"/usr/bin/env", "BUILD_DIR=" + buildDir.string(), "PACKAGE_DIR=" + box.path("deb").string(),
                               std::string(VORTELLE_SOURCE_DIR) + "/scripts/package", "--no-build"});
    ASSERT_EQ(package.exitCode, 0) << "cpack or lintian failed:\n" << package.output;
    fs::path deb;
    for (const auto& file : fs::directory_iterator(box.path("deb")))
        if (file.path().extension() == ".deb") deb = file.path();
    ASSERT_FALSE(deb.empty());

    box.runRaw({"/usr/bin/env", "dpkg-deb", "--contents", deb.string()});
    std::string contents = AppSandbox::readText(box.path("output.txt"));
    std::vector<std::string> expected = {"./usr/bin/vortelle", "./usr/share/vortelle/settings.json",
                                         "./usr/share/vortelle/shaders/ADVECTION.glsl", "./usr/share/vortelle/fonts/UiFont.ttf",
                                         "./usr/share/vortelle/Gradients/Gradient0.png", "./usr/share/vortelle/Icon.png",
                                         "./usr/share/applications/" + appId + ".desktop",
                                         "./usr/share/metainfo/" + appId + ".metainfo.xml",
                                         "./usr/share/doc/vortelle/copyright"};
    for (int size : iconSizes)
        expected.push_back("./usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + appId + ".png");
    for (const auto& file : expected) EXPECT_NE(contents.find(" " + file + "\n"), std::string::npos) << file;

    // The dependencies are the libraries the binary links, as dpkg-shlibdeps finds them.
    auto depends = box.runRaw({"/usr/bin/env", "dpkg-deb", "--field", deb.string(), "Depends"});
    EXPECT_NE(depends.output.find("libsdl2-2.0-0"), std::string::npos) << depends.output;
    EXPECT_NE(depends.output.find("libavcodec"), std::string::npos) << depends.output;
}
