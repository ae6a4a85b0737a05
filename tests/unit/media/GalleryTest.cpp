// The gallery on real files: naming that never overwrites, formats by name, moving media files,
// scaled loading with header checks, and the picture listing.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"

namespace fs = std::filesystem;

namespace {

// A picture of one colour. With four channels its alpha is zero throughout, so a save that kept
// the alpha would give an invisible picture.
Bitmap solid(int width, int height, int channels, std::uint8_t value = 200) {
    Bitmap image{width, height, channels, {}};
    // The cast comes first so that the whole product is computed as size_t and not as int.
    image.pixels.assign(static_cast<size_t>(width) * height * channels, value);
    if (channels == 4)
        for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0;  // fully transparent
    return image;
}

// Reads in binary so that signatures and copies stay byte for byte the same. A file that cannot be
// opened gives an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Saving hands back a GallerySave, not the outcome, so tests collect the result here before they
// look at the file.
GallerySaveResult saved(const GallerySave& save) { return save.result.get(); }

// Keeps the listing away from the real user's pictures.
class GalleryTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so the variable is set for each test and
    // removed again after it.
    void SetUp() override { setenv("XDG_PICTURES_DIR", userPictures.path.c_str(), 1); }
    void TearDown() override { unsetenv("XDG_PICTURES_DIR"); }
    TempFolder folder, userPictures;
};

}  // namespace

TEST_F(GalleryTest, NeverOverwritesAndNumbersNewNames) {
    Gallery gallery(folder.path);
    // The folder is made by hand because an ofstream creates no directories. The older file then
    // occupies the plain name.
    fs::create_directories(folder.path / "Vortelle");
    std::ofstream(folder.path / "Vortelle" / "Image.png") << "older";

    auto first = saved(gallery.saveImage(solid(8, 8, 3), "Vortelle", "Image.png"));
    auto second = saved(gallery.saveImage(solid(8, 8, 3), "Vortelle", "Image.png"));
    ASSERT_TRUE(first.success()) << first.error;
    // The number goes before the extension. The first save takes 1, which leaves 2 for the second.
    EXPECT_EQ(first.path, folder.path / "Vortelle" / "Image 1.png");
    EXPECT_EQ(second.path, folder.path / "Vortelle" / "Image 2.png");
    EXPECT_EQ(contents(folder.path / "Vortelle" / "Image.png"), "older");
}

TEST_F(GalleryTest, SavesStartedTogetherGetDistinctFiles) {
    Gallery gallery(folder.path);
    std::vector<GallerySave> saves;
    // All six saves are started before any result is collected, so they compete for the same name.
    // Finding a free name and claiming it must act as one step, or two saves could settle on the
    // same file.
    for (int i = 0; i < 6; ++i) saves.push_back(gallery.saveImage(solid(64, 64, 3), "Vortelle", "Image.png"));
    std::set<fs::path> paths;
    for (auto& save : saves) {
        auto result = saved(save);
        ASSERT_TRUE(result.success()) << result.error;
        paths.insert(result.path);
    }
    EXPECT_EQ(paths.size(), 6u);
    size_t files = 0;
    for (auto& entry : fs::directory_iterator(folder.path / "Vortelle")) files += entry.is_regular_file();
    EXPECT_EQ(files, 6u);  // no temporary file is left behind
}

TEST_F(GalleryTest, FormatFollowsTheNameAndPicturesAreOpaque) {
    struct Case {
        std::string name;
        std::string signature;
    };
    // A name without an extension gives a PNG, and upper case in the extension makes no
    // difference.
    const Case cases[] = {{"Shot.png", "\x89PNG"}, {"Shot", "\x89PNG"}, {"Shot.jpg", "\xFF\xD8\xFF"},
                          {"Shot.JPEG", "\xFF\xD8\xFF"}};
    Gallery gallery(folder.path);
    for (const Case& c : cases) {
        auto result = saved(gallery.saveImage(solid(16, 10, 4), "Album", c.name));
        ASSERT_TRUE(result.success()) << c.name << ": " << result.error;
        std::string bytes = contents(result.path);
        EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature) << c.name;
        int w = 0, h = 0, n = 0;
        // stbi_info reports the channels stored in the file, so 3 shows that the alpha was left
        // out and not merely set to opaque.
        ASSERT_TRUE(stbi_info(result.path.c_str(), &w, &h, &n)) << c.name;
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 10);
        EXPECT_EQ(n, 3) << c.name << " must carry no alpha";
    }
}

TEST_F(GalleryTest, RefusesNamesThatLeaveTheGallery) {
    // The gallery sits one level below the temporary folder, so a name that climbs out of it would
    // still land where the test can look.
    Gallery gallery(folder.path / "gallery");
    const std::pair<std::string, std::string> cases[] = {{"..", "Image.png"}, {"Vortelle", "../Image.png"},
                                                         {"", "Image.png"}, {"Vortelle", ""}, {"a/b", "x.png"}};
    for (const auto& [album, name] : cases) {
        auto save = gallery.saveImage(solid(4, 4, 3), album, name);
        // The save is done as soon as the call returns: names are checked before any work is
        // handed on.
        EXPECT_TRUE(save.done());
        EXPECT_FALSE(saved(save).success()) << album << " / " << name;
    }
    // Here both names are good, and it is the empty bitmap that is refused.
    EXPECT_FALSE(saved(gallery.saveImage(Bitmap{}, "Vortelle", "Image.png")).success());
    // Album ".." would put the file here, while an empty album or "../Image.png" would put it into
    // the gallery folder checked next.
    EXPECT_FALSE(fs::exists(folder.path / "Image.png"));
    EXPECT_FALSE(fs::exists(folder.path / "gallery" / "Image.png"));
}

TEST_F(GalleryTest, MovesMediaFilesIntoTheVideosFolder) {
    Gallery gallery(folder.path / "pictures", folder.path / "videos");
    fs::create_directories(folder.path / "videos");
    std::ofstream(folder.path / "videos" / "Recording.mp4") << "older";
    std::ofstream(folder.path / "take.mp4") << "movie";

    // Numbering works as for pictures, but no album is involved: the file goes straight into the
    // videos folder.
    auto result = saved(gallery.saveMedia(folder.path / "take.mp4", "Recording.mp4"));
    ASSERT_TRUE(result.success()) << result.error;
    EXPECT_EQ(result.path, folder.path / "videos" / "Recording 1.mp4");
    EXPECT_EQ(contents(result.path), "movie");
    EXPECT_EQ(contents(folder.path / "videos" / "Recording.mp4"), "older");
    // The source must be gone, since this is a move and not a copy.
    EXPECT_FALSE(fs::exists(folder.path / "take.mp4"));

    EXPECT_FALSE(saved(gallery.saveMedia(folder.path / "missing.mp4")).success());
}

TEST_F(GalleryTest, LoadsScaledSoNeitherSideExceedsTheLargest) {
    struct Case {
        int width, height, largest, expectWidth, expectHeight;
    };
    // The longer side decides the scale: 400 x 200 is divided by 4 to give 100 x 50. 60 x 30
    // already fits and is not enlarged. 1000 x 3 would shrink to a height of 0.3, which is raised
    // to 1 so that the picture does not vanish.
    const Case cases[] = {{400, 200, 100, 100, 50}, {200, 400, 100, 50, 100}, {60, 30, 100, 60, 30},
                          {1000, 3, 100, 100, 1}};
    for (const Case& c : cases) {
        auto path = folder.path / "in.png";
        // Each save of x.png gets a new number, so the bytes are copied to one fixed path, which
        // the stream truncates for every case.
        std::ofstream(path, std::ios::binary) << contents(saved(Gallery(folder.path).saveImage(
            solid(c.width, c.height, 3), "a", "x.png")).path);
        std::string error;
        auto image = Gallery::loadImage(path, c.largest, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, c.expectWidth) << c.width << "x" << c.height;
        EXPECT_EQ(image->height, c.expectHeight) << c.width << "x" << c.height;
        EXPECT_TRUE(image->valid());
    }
}

TEST_F(GalleryTest, RefusesOversizedGarbageAndMissingFiles) {
    // This is only 90,000 pixels, so it stands for a picture too long on one side rather than too
    // large in all.
    auto oversized = ImageFile::encode(solid(9000, 10, 3), ImageFormat::Png);
    std::ofstream(folder.path / "wide.png", std::ios::binary).write(reinterpret_cast<const char*>(oversized.data()),
                                                                     static_cast<std::streamsize>(oversized.size()));
    std::ofstream(folder.path / "garbage.png") << "this is not a picture at all";
    // Opening the stream and dropping it at once leaves a file of zero bytes.
    std::ofstream(folder.path / "empty.jpg");
    std::string png = contents(folder.path / "wide.png");
    std::ofstream(folder.path / "cut.png", std::ios::binary) << png.substr(0, 40);  // a header, then nothing
    // A good 2 x 2 picture, but a Targa under a PNG's name: only PNG and JPEG are read.
    const char targa[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Written with an explicit length because the data contains zero bytes, at which the <<
    // operator would stop. sizeof gives the full size since targa is an array and not a pointer.
    std::ofstream(folder.path / "targa.png", std::ios::binary).write(targa, sizeof targa);

    for (const char* name : {"wide.png", "garbage.png", "empty.jpg", "cut.png", "missing.png", "targa.png"}) {
        std::string error;
        EXPECT_FALSE(Gallery::loadImage(folder.path / name, 1024, &error)) << name;
        // Each refusal must also fill in the message, so that a caller has something to show.
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    Gallery::loadImage(folder.path / "wide.png", 1024, &error);
    // The message gives the picture's own size, not the size requested.
    EXPECT_NE(error.find("9000 x 10"), std::string::npos) << error;
}

// With a gallery folder of its own (--gallery-dir) nothing of the user's pictures folder is listed.
TEST_F(GalleryTest, ListsPictureFilesOfItsOwnFolderAndAlbumsNewestFirstWithoutDecoding) {
    Gallery gallery(folder.path);
    auto older = saved(gallery.saveImage(solid(300, 100, 3), "Vortelle", "Older.png")).path;
    // Times are set by hand because files written moments apart may carry nearly the same one. The
    // order becomes Newer at the present, broken 30 minutes back and Older an hour back.
    fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto newer = saved(gallery.saveImage(solid(50, 100, 3), "Vortelle", "Newer.jpg")).path;
    // Listed although it cannot be decoded, because the listing goes by the file name. The text
    // file below is left out for the same reason.
    std::ofstream(folder.path / "broken.png") << "nope";
    fs::last_write_time(folder.path / "broken.png", fs::file_time_type::clock::now() - std::chrono::minutes(30));
    std::ofstream(folder.path / "notes.txt") << "text";
    // The newest picture of all, placed in the user's folder: it would head the list if that
    // folder were read.
    fs::copy_file(newer, userPictures.path / "Own.jpg");

    EXPECT_EQ(gallery.listPictures(), (std::vector<fs::path>{newer, folder.path / "broken.png", older}));
    // The limit applies after sorting, so a single entry is the newest one.
    EXPECT_EQ(gallery.listPictures(1), std::vector<fs::path>{newer});
}

// A background picture is reduced until its shorter side is the screen's longer one, so a centred
// crop fills the screen in either orientation; smaller pictures are kept as they are.
TEST_F(GalleryTest, LoadsABackgroundPictureJustLargeEnoughToCoverTheScreen) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // On a 360 x 640 screen the shorter side is brought down to 640: 1440 x 720 is scaled by 640 /
    // 720 to 1280 x 640. 4000 x 100 stays as it is, because its shorter side is already below 640
    // however long the other one is.
    for (Case c : {Case{1440, 720, 1280, 640}, Case{720, 1440, 640, 1280}, Case{300, 200, 300, 200},
                   Case{4000, 100, 4000, 100}, Case{2000, 2000, 640, 640}}) {
        // Both formats must come out at the same size, so the reduction may not depend on the
        // decoder.
        for (const char* name : {"picture.png", "picture.jpg"}) {
            auto bytes = ImageFile::encode(solid(c.width, c.height, 3), ImageFile::formatFor(name));
            std::ofstream(folder.path / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            auto picture = Gallery::loadToCover(folder.path / name, 360, 640);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->width, c.expectedWidth) << name << " " << c.width << "x" << c.height;
            EXPECT_EQ(picture->height, c.expectedHeight) << name << " " << c.width << "x" << c.height;
            // The files were encoded with three channels, so the fourth is added on loading.
            EXPECT_EQ(picture->channels, 4);
        }
    }
}
