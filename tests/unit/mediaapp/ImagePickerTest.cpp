// The picture picker as the scene builds it, on real files: the rows are listed at once, the
// thumbnails fill in a few per frame as they are made, an unreadable file says so in its row, and
// closing the picker stops the work. No GL: nothing is drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "media/ImagePicker.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/ManualHost.h"
#include "unit/media/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The members are built in declaration order and lean on it: the gallery reads the folder's path,
// and the picker is built into the host's scene over that gallery. Destruction runs in reverse, so
// the folder and its pictures are deleted only after the picker and the host are gone.
struct PickerFixture : ::testing::Test {
    TempFolder folder;
    Gallery gallery{folder.path};
    ManualHost app{"Test", 0.02};
    Host& host = app.host;
    Scene& scene = app.scene;
    ImagePicker& picker = ImagePicker::build(scene, gallery);

    PickerFixture() {
        scene.activate();
        host.runFrame();
    }

    // The name's extension picks the encoding, so p0.png and p1.jpg hold different formats; the
    // pixels are one flat grey.
    void writePicture(const std::string& name, int width, int height) {
        Bitmap image{width, height, 3, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 3, 120)};
        auto bytes = ImageFile::encode(image, ImageFile::formatFor(name));
        std::ofstream(folder.path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The index must be below listed().size(), as the found child is dereferenced without a check.
    GameObject& row(std::size_t index) const {
        return *picker.content->findChild("Picture " + std::to_string(index));
    }
    // Each hasPicture() adds 0 or 1, so a row whose file could not be read never counts.
    int thumbnailsShown() const {
        int shown = 0;
        for (std::size_t i = 0; i < picker.listed().size(); ++i)
            shown += row(i).findChild("Thumb")->getComponent<Image>()->hasPicture();
        return shown;
    }
};

}  // namespace

TEST_F(PickerFixture, ListsAtOnceAndFillsTheThumbnailsInAFewPerFrame) {
    for (int i = 0; i < 30; ++i) writePicture("p" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"), 400, 200 + i);
    std::ofstream(folder.path / "broken.jpg") << "not a picture";
    picker.open("Select a PNG image", "image/png", [](const std::optional<std::string>&) {});
    // 30 pictures plus broken.jpg; the JPEGs are listed although the MIME type passed to open is
    // image/png.
    ASSERT_EQ(picker.listed().size(), 31u);
    EXPECT_TRUE(picker.loadingThumbnails());
    // No frame has run since open, so no row can show its picture yet.
    EXPECT_EQ(thumbnailsShown(), 0);

    int before = 0;
    // The frame cap turns a loader that never ends into a failed assertion below instead of a
    // hang.
    for (int frame = 0; picker.loadingThumbnails() && frame < 200000; ++frame) {
        host.runFrame();
        const int now = thumbnailsShown();
        EXPECT_LE(now - before, static_cast<int>(ImagePicker::thumbnailsPerFrame));
        before = now;
        std::this_thread::yield();
    }
    ASSERT_FALSE(picker.loadingThumbnails());
    EXPECT_EQ(thumbnailsShown(), 30);
    // The note must stand in the broken file's row and in no other, so both directions are
    // compared.
    for (std::size_t i = 0; i < picker.listed().size(); ++i) {
        const std::string name = row(i).findChild("Name")->getComponent<Label>()->text;
        const bool broken = fs::path(picker.listed()[i]).filename() == "broken.jpg";
        EXPECT_EQ(name.find("(cannot be read)") != std::string::npos, broken) << name;
    }
}

TEST_F(PickerFixture, ClosingStopsTheThumbnailsAndAnEmptyFolderSaysSo) {
    for (int i = 0; i < 40; ++i) writePicture("p" + std::to_string(i) + ".jpg", 800, 600);
    std::optional<std::string> chosen;
    picker.open("Select a PNG image", "image/png", [&](const std::optional<std::string>& path) { chosen = path; });
    // No frame runs between the key and the checks, so the answer and the close must both happen
    // inside pressKey. Return picks the first listed file.
    picker.pressKey("Return");
    EXPECT_FALSE(picker.isOpen());
    EXPECT_FALSE(picker.loadingThumbnails());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, picker.listed().front());

    // The folder itself goes too, so it is made again before the picker lists it.
    fs::remove_all(folder.path);
    fs::create_directories(folder.path);
    picker.open("Select a PNG image", "image/png", [](const std::optional<std::string>&) {});
    EXPECT_TRUE(picker.listed().empty());
    EXPECT_FALSE(picker.loadingThumbnails());
    auto* empty = picker.content->findChild("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty->getComponent<Label>()->text.find(folder.path.string()), std::string::npos);
}
