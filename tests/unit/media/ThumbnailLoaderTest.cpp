// Thumbnails made off the main thread from real files: every file answers exactly once, with its
// index, a picture within the asked side or the reason it could not be read; and JPEGs are decoded
// at a reduced scale directly rather than in full.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "TempFolder.h"
#include "platform/media/ImageFile.h"
#include "platform/media/JpegDecoder.h"
#include "platform/media/ThumbnailLoader.h"

namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A picture with detail, so a wrong orientation or scale shows in its corners.
Bitmap gradient(int width, int height) {
    Bitmap image{width, height, 3, {}};
    image.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<std::uint8_t>(255 * x / width);
            p[1] = static_cast<std::uint8_t>(255 * y / height);
            p[2] = 40;
        }
    return image;
}

}  // namespace

TEST(ThumbnailLoader, AnswersEveryFileOnceWithinTheSideOrWithTheReason) {
    TempFolder folder;
    std::vector<fs::path> files;
    std::set<std::size_t> broken;
    for (int i = 0; i < 45; ++i) {  // more than may wait at once, so the work pauses and resumes
        fs::path file = folder.path / ("p" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"));
        if (i % 9 == 4) {
            std::ofstream(file) << "not a picture";
            broken.insert(files.size());
        } else {
            writeBytes(file, ImageFile::encode(gradient(200 + i * 7, 120 + i), ImageFile::formatFor(file.string())));
        }
        files.push_back(file);
    }
    files.push_back(folder.path / "gone.jpg");
    broken.insert(files.size() - 1);

    ThumbnailLoader loader(files, 64);
    EXPECT_EQ(loader.total(), files.size());
    std::vector<int> answers(files.size(), 0);
    while (!loader.finished()) {
        auto batch = loader.take(5);
        EXPECT_LE(batch.size(), 5u);
        for (auto& thumbnail : batch) {
            ASSERT_LT(thumbnail.index, files.size());
            ++answers[thumbnail.index];
            const bool unreadable = broken.count(thumbnail.index) > 0;
            EXPECT_EQ(!thumbnail.picture, unreadable) << files[thumbnail.index];
            EXPECT_EQ(thumbnail.error.empty(), !unreadable) << thumbnail.error;
            if (!thumbnail.picture) continue;
            EXPECT_EQ(std::max(thumbnail.picture->width, thumbnail.picture->height), 64);
            EXPECT_EQ(thumbnail.picture->channels, 4);
            EXPECT_TRUE(thumbnail.picture->valid());
        }
        std::this_thread::yield();
    }
    for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], 1) << files[i];
    EXPECT_TRUE(loader.take(10).empty());
}

TEST(ThumbnailLoader, StopsAtDestructionWithoutTakingItsWork) {
    TempFolder folder;
    std::vector<fs::path> files;
    auto bytes = ImageFile::encode(gradient(400, 300), ImageFormat::Jpeg);
    for (int i = 0; i < 200; ++i) {
        files.push_back(folder.path / ("p" + std::to_string(i) + ".jpg"));
        writeBytes(files.back(), bytes);
    }
    auto loader = std::make_unique<ThumbnailLoader>(files, 32);
    loader.reset();  // joins; nothing taken, nothing left running
    SUCCEED();
}

TEST(JpegDecoder, DecodesAtTheSmallestScaleThatStillReachesTheSideAndKeepsTheOrientation) {
    auto bytes = ImageFile::encode(gradient(1600, 1200), ImageFormat::Jpeg, 90);
    struct Case {
        int side, width, height;
    };
    for (Case c : {Case{160, 200, 150}, Case{200, 200, 150}, Case{201, 400, 300}, Case{800, 800, 600},
                   Case{0, 1600, 1200}, Case{5000, 1600, 1200}}) {
        auto image = JpegDecoder::decode(bytes, c.side, 3);
        ASSERT_TRUE(image) << c.side;
        EXPECT_EQ(image->width, c.width) << c.side;
        EXPECT_EQ(image->height, c.height) << c.side;
        // Red grows to the right and green downwards, as in the file.
        const auto* topLeft = &image->pixels[0];
        const auto* bottomRight = &image->pixels[image->pixels.size() - 3];
        EXPECT_LT(topLeft[0] + 60, bottomRight[0]);
        EXPECT_LT(topLeft[1] + 60, bottomRight[1]);
    }
    // Through ImageFile the result is then reduced exactly to the side.
    auto thumbnail = ImageFile::decode(bytes, 160, 4);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 160);
    EXPECT_EQ(thumbnail->height, 120);
}

TEST(JpegDecoder, ShowsATruncatedFileAndRefusesAHeaderWithoutBody) {
    auto bytes = ImageFile::encode(gradient(640, 480), ImageFormat::Jpeg, 90);
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 2 / 3));
    auto partial = JpegDecoder::decode(cut, 0, 3);
    ASSERT_TRUE(partial);  // libjpeg fills what is missing, as a photo viewer shows it
    EXPECT_EQ(partial->width, 640);
    std::string error;
    std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 20);
    EXPECT_FALSE(JpegDecoder::decode(header, 0, 3, &error));
    EXPECT_FALSE(error.empty());
}
