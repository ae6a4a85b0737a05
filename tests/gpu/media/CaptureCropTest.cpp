// The recorded view keeps the window's proportions: the capture fills a frame of another shape
// and cuts the overflow off, centred, rather than stretching the picture. Drawn through the real
// display plane into the real capture target on llvmpipe, from a picture with a green band across
// the middle eighth of the window along its long side.
#include <gtest/gtest.h>

#include "gpu/GpuTestContext.h"
#include "media/CaptureTarget.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/Screen.h"
#include "platform/gpu/Texture.h"
#include "support/ManualHost.h"
#include "support/PixelRegion.h"

namespace {

struct CropCase {
    const char* name;
    int windowWidth, windowHeight, frameWidth, frameHeight;
    int bandPixels;  // the band's extent in the frame along the long side
};

// Green over the middle eighth of the long side, red elsewhere.
std::unique_ptr<Texture> bandPicture(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const bool portrait = height >= width;
    const int along = portrait ? height : width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int position = portrait ? y : x;
            const bool band = position >= along * 7 / 16 && position < along * 9 / 16;
            auto* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = band ? 0 : 255, p[1] = band ? 255 : 0, p[2] = 0, p[3] = 255;
        }
    return Texture::fromPixels(width, height, rgba);
}

class CaptureCrop : public ::testing::TestWithParam<CropCase> {};

}  // namespace

TEST_P(CaptureCrop, FillsTheFrameAndCutsTheOverflowCentred) {
    GpuTestContext::ensure();
    const CropCase& c = GetParam();
    ManualHost app;
    auto& plane = app.scene.createObject("Plane").addComponent<DisplayPlane>();
    app.scene.activate();
    Screen::setOverride(c.windowWidth, c.windowHeight);
    auto picture = bandPicture(c.windowWidth, c.windowHeight);
    plane.material().setTexture("_MainTex", picture.get());

    CaptureTarget target(c.frameWidth, c.frameHeight);
    ASSERT_TRUE(target.renderView());
    const Bitmap frame = target.readRgb();
    Screen::clearOverride();
    const bool portrait = c.frameHeight >= c.frameWidth;
    const int along = portrait ? frame.height : frame.width;
    const PixelRegion shot(frame.pixels, frame.width, frame.height, 3);
    const PixelRegion middle = portrait ? shot.column(frame.width / 2) : shot.row(frame.height / 2);
    ASSERT_EQ(middle.area(), along);
    EXPECT_NEAR(middle.count([](auto p) { return p[1] > 128 && p[0] < 128; }), c.bandPixels, 2);
    // The red of the picture's edges stays in the frame: only the overflow beyond them was cut.
    const auto* corner = &frame.pixels[0];
    EXPECT_GT(corner[0], 128);
}

// 300 × 650 scaled by 720 / 300 is 1560 high, of which the middle 1280 are kept: the band of
// 650 / 8 rows becomes 195 rows (a stretch would give it an eighth of 1280, 160).
INSTANTIATE_TEST_SUITE_P(
    Frames, CaptureCrop,
    ::testing::Values(CropCase{"PortraitIntoHd", 300, 650, 720, 1280, 195},
                      CropCase{"LandscapeIntoHd", 650, 300, 1280, 720, 195},
                      CropCase{"SameShapeAsTheWindow", 300, 650, 300, 650, 82}),
    [](const auto& info) { return std::string(info.param.name); });
