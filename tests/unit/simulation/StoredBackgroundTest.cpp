// The stored background picture at a rebuild gets the checks and the reduction of a picked one:
// a large picture loads just large enough to cover the screen, whatever sizes the preferences
// claim; an oversized or damaged file falls back to the built-in picture with the usual line. The
// decode runs off the main thread: frames go on meanwhile, showing the background colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/media/ImageFile.h"
#include "platform/store/PreferenceStore.h"
#include "unit/media/TempFolder.h"
#include "unit/simulation/SimHarness.h"

namespace {

struct StoredBackground : ::testing::Test {
    TempFolder folder;
    PreferenceStore store{folder.path};
    StoredBackground() { PreferenceStore::setInstance(&store); }
    ~StoredBackground() override { PreferenceStore::setInstance(nullptr); }

    std::filesystem::path photo() const { return folder.path / "Photo.png"; }
    // Frames until the stored picture has arrived (the worker's pace is the machine's).
    static void untilLoaded(SimHarness& h) {
        for (int i = 0; i < 20000 && h.sim->backgroundLoading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            h.frame();
        }
        ASSERT_FALSE(h.sim->backgroundLoading());
    }
    void storeJpeg(int width, int height) {
        Bitmap image{width, height, 3, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 3, 90)};
        auto bytes = ImageFile::encode(image, ImageFormat::Jpeg, 75);
        std::ofstream(photo(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

}  // namespace

TEST_F(StoredBackground, ALargePictureLoadsReducedToCoverTheScreenWhateverThePreferencesSay) {
    storeJpeg(4096, 3072);
    store.setInt("width", 99999);
    store.setInt("height", -5);
    store.setInt("mip", 1000);
    SimHarness h(540, 960, false);
    h.setList("Background", "Type", "Image");
    Log::Capture log;
    h.begin();
    if (h.sim->backgroundLoading()) {
        EXPECT_EQ(h.sim->smat->getInt("_backgroundImg"), 0);
        EXPECT_EQ(h.sim->smat->getInt("_useBackgroundColor"), 1);
    }
    untilLoaded(h);
    EXPECT_FALSE(log.contains("No saved background image found. Use default."));
    ASSERT_NE(h.sim->backgroundTexture(), nullptr);
    EXPECT_EQ(h.sim->backgroundTexture()->width(), 1280);
    EXPECT_EQ(h.sim->backgroundTexture()->height(), 960);
    EXPECT_EQ(h.sim->smat->getImage("_background"), h.sim->backgroundTexture());
    EXPECT_EQ(h.sim->smat->getInt("_backgroundImg"), 1);
    EXPECT_EQ(h.sim->smat->getInt("_useBackgroundColor"), 0);

    // A rebuild for a screen of the same longer side keeps the picture: nothing to decode again.
    Screen::setOverride(960, 540);
    h.frame();
    EXPECT_FALSE(h.sim->backgroundLoading());
    EXPECT_EQ(h.sim->backgroundTexture()->width(), 1280);
    // A larger screen decodes it anew, and the old picture shows until then.
    Screen::setOverride(720, 1280);
    h.frame();
    EXPECT_EQ(h.sim->smat->getInt("_backgroundImg"), 1);
    untilLoaded(h);
    EXPECT_EQ(h.sim->backgroundTexture()->width(), 1707);
    EXPECT_EQ(h.sim->backgroundTexture()->height(), 1280);
}

TEST_F(StoredBackground, AnOversizedOrDamagedFileFallsBackToTheBuiltInPicture) {
    SimHarness h(540, 960, false);
    {
        // Sparse: 300 MB on paper, nothing on the disk; it must be refused without being read.
        std::ofstream(photo()).put('x');
        ASSERT_EQ(::truncate(photo().c_str(), 300LL << 20), 0);
    }
    Log::Capture log;
    h.begin();
    untilLoaded(h);
    EXPECT_TRUE(log.contains("No saved background image found. Use default."));
    const Texture* fallback = h.sim->backgroundTexture();
    ASSERT_NE(fallback, nullptr);

    std::ofstream(photo(), std::ios::trunc) << "\xFF\xD8\xFF not really a picture";
    Log::Capture again;
    h.sim->resChanged();
    untilLoaded(h);
    EXPECT_TRUE(again.contains("No saved background image found. Use default."));
}
