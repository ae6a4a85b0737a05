// The background pick: the picker opens only with the gallery's permission, and the refusals (a
// missing file, one that is no picture and one whose header is too large) change neither the
// stored picture nor its sizes. No GL: nothing is drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "media/ImagePicker.h"
#include "media/PickImage.h"
#include "platform/media/Gallery.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "support/ManualHost.h"
#include "unit/media/TempFolder.h"

// With a gallery the pick opens the in-app picker; without one (no access to the pictures) it is
// refused as Denied and nothing opens, so no answer can come back.
TEST(PickImage, OpensThePickerOnlyWhenTheGalleryGrantsAccess) {
    for (bool withGallery : {true, false}) {
        TempFolder folder;
        Gallery gallery(folder.path);
        ManualHost app("Test");
        ImagePicker& picker = ImagePicker::build(app.scene, gallery);
        auto& pick = app.scene.createObject("Main Camera").addComponent<PickImage>();
        pick.picker = &picker;
        pick.gallery = withGallery ? &gallery : nullptr;
        app.scene.activate();
        app.frames(1);
        Log::Capture log;
        pick.PickImageFromGallery();
        EXPECT_EQ(picker.isOpen(), withGallery);
        EXPECT_TRUE(log.contains(withGallery ? "Permission result: Granted" : "Permission result: Denied")) << withGallery;
        if (picker.isOpen()) picker.cancel();
        EXPECT_TRUE(log.contains("Image path: ") == withGallery) << "only an opened picker answers";
    }
}

struct Refusal {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: no file at all
};

class PickRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(PickRefusal, LogsTheFailureAndKeepsTheStoredPictureAndSizes) {
    TempFolder folder;
    PreferenceStore store(folder.path);
    PreferenceStore::setInstance(&store);
    store.setInt("width", 300);
    const auto file = folder.path / "picked.png";
    if (!GetParam().bytes.empty())
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(GetParam().bytes.data()),
                                                    static_cast<std::streamsize>(GetParam().bytes.size()));
    ManualHost app("Test");
    GameObject& camera = app.scene.createObject("Main Camera");
    auto& pick = camera.addComponent<PickImage>();
    Log::Capture log;
    pick.onImagePicked(file.string());
    for (int i = 0; i < 20000 && pick.isLoading(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pick.update();
    }
    EXPECT_TRUE(log.contains("Image path: " + file.string()));
    EXPECT_TRUE(log.contains("Couldn't load texture from " + file.string()));
    EXPECT_EQ(store.getInt("width"), 300);
    EXPECT_FALSE(store.hasKey("height"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "Photo.png"));
    PreferenceStore::setInstance(nullptr);
}

namespace {
// A PNG signature and header chunk claiming 9000 × 9000 pixels, with nothing behind it.
std::vector<std::uint8_t> oversizedPngHeader() {
    return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
            0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28, 8, 2, 0, 0, 0, 0x5B, 0x3C, 0x6F, 0x1D};
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Files, PickRefusal,
                         ::testing::Values(Refusal{"Missing", {}}, Refusal{"NotAPicture", {'h', 'e', 'l', 'l', 'o'}},
                                           Refusal{"TooLarge", oversizedPngHeader()}),
                         [](const auto& info) { return std::string(info.param.name); });
