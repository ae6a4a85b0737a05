// The picture picker with 200 photos of 12 megapixels (4000 × 3000 JPEG): the time until the first
// screenful of thumbnails and until all of them, made as the picker makes them, next to what a
// full decode would cost; then the real app's frame rate while the picker loads them, against the
// same picker over as many small pictures, whose thumbnails are ready at once; and the time and
// the peak memory of thumbnails of five JPEGs and five PNGs of 8192 × 8192. Prints its figures.
// Usage: picker_bench [path/to/vortelle] (default: the one next to the bench folder).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "media/ImagePicker.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/media/ThumbnailLoader.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int photoCount = 200;
constexpr std::size_t screenful = 8;  // rows a phone shows at once

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A photo-like picture (smooth shading with fine texture), so the JPEG has a photo's size.
std::vector<std::uint8_t> photoJpeg() {
    Bitmap image{4000, 3000, 3, {}};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            auto* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
            const int grain = static_cast<int>(noise >> 28);
            p[0] = static_cast<std::uint8_t>(x * 200 / image.width + grain);
            p[1] = static_cast<std::uint8_t>(y * 200 / image.height + grain);
            p[2] = static_cast<std::uint8_t>(((x / 40 + y / 40) % 2) * 120 + grain);
        }
    return ImageFile::encode(image, ImageFormat::Jpeg, 90);
}

// `photoCount` copies of `bytes`, a second apart in age.
void makeGallery(const fs::path& folder, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(folder);
    for (int i = 0; i < photoCount; ++i) {
        const fs::path file = folder / ("IMG_" + std::to_string(1000 + i) + ".jpg");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(i));
    }
}

std::vector<std::uint8_t> smallJpeg() {
    Bitmap image{160, 120, 3, std::vector<std::uint8_t>(160 * 120 * 3, 128)};
    return ImageFile::encode(image, ImageFormat::Jpeg, 90);
}

void thumbnailTimes(const fs::path& folder, const std::vector<std::uint8_t>& photo) {
    const auto start = Clock::now();
    Gallery gallery(folder);
    ThumbnailLoader loader(gallery.listPictures(ImagePicker::maxPictures), ImagePicker::thumbnailPixels);
    const double listed = since(start);
    std::size_t arrived = 0;
    double first = -1;
    while (!loader.finished()) {
        arrived += loader.take(ImagePicker::thumbnailsPerFrame).size();
        if (first < 0 && arrived >= screenful) first = since(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double all = since(start);
    std::printf("listing: %.3f s; first %zu thumbnails: %.3f s (target: under 0.5 s); all %zu: %.2f s\n", listed,
                screenful, first, arrived, all);
    const auto one = Clock::now();
    ThumbnailLoader::make(folder / "IMG_1000.jpg", 0, ImagePicker::thumbnailPixels);
    const double scaled = since(one);
    const auto full = Clock::now();
    const bool decoded = ImageFile::decode(photo, 0, 3).has_value();
    std::printf("one thumbnail on one thread: %.3f s; a full decode of the same photo: %.3f s%s\n", scaled,
                since(full), decoded ? "" : " (failed)");
}

// Peak resident memory of this process since the last reset, in megabytes.
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Five JPEGs and five PNGs of the largest size the picker takes: the PNGs decode in full, in turns.
void largePictures(const fs::path& folder) {
    fs::create_directories(folder);
    Bitmap image{8192, 8192, 3, {}};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i / 3 % 8192 / 32);
    for (ImageFormat format : {ImageFormat::Jpeg, ImageFormat::Png}) {
        const auto bytes = ImageFile::encode(image, format, 90);
        for (int i = 0; i < 5; ++i) {
            const fs::path file = folder / ("big" + std::to_string(i) + (format == ImageFormat::Jpeg ? ".jpg" : ".png"));
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    image = {};
    resetPeak();
    const double before = peakMegabytes();
    const auto start = Clock::now();
    ThumbnailLoader loader(Gallery(folder).listPictures(), ImagePicker::thumbnailPixels);
    std::size_t made = 0;
    while (!loader.finished()) {
        for (auto& thumbnail : loader.take(ImagePicker::thumbnailsPerFrame)) made += thumbnail.picture.has_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("five JPEGs and five PNGs of 8192 x 8192: %zu thumbnails in %.2f s, peak memory +%.0f MB\n", made,
                since(start), peakMegabytes() - before);
}

// Wall seconds of `frames` main-scene frames of the real app with the picker opened at once.
double runFor(const fs::path& binary, const fs::path& work, const fs::path& gallery, long frames) {
    const fs::path script = work / "pick.jsonl";
    std::ofstream(script) << "{\"t\": 0, \"key\": \"F9\"}\n";
    fs::remove_all(work / "data");
    std::vector<std::string> args{binary.string(), "--headless", "--size", "540x960", "--frames",
                                  std::to_string(frames), "--script", script.string(),
                                  "--data-dir", (work / "data").string(), "--gallery-dir", gallery.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (work / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = Clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    const double seconds = since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Frames a second between a short and a long run, so start-up cancels out.
double frameRate(const fs::path& binary, const fs::path& work, const fs::path& gallery, long shortRun, long longRun) {
    const double a = runFor(binary, work, gallery, shortRun), b = runFor(binary, work, gallery, longRun);
    return a < 0 || b <= a ? -1 : (longRun - shortRun) / (b - a);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path binary =
        argc > 1 ? fs::path(argv[1]) : fs::canonical("/proc/self/exe").parent_path().parent_path() / "vortelle";
    const fs::path work = fs::temp_directory_path() / ("vortelle-picker-bench-" + std::to_string(::getpid()));
    const auto photo = photoJpeg();
    std::printf("gallery: %d photos of 4000 x 3000, %.1f MB each\n", photoCount, photo.size() / 1e6);
    makeGallery(work / "photos", photo);
    makeGallery(work / "small", smallJpeg());
    thumbnailTimes(work / "photos", photo);
    largePictures(work / "large");

    // The thumbnails take about a second to make: the runs' difference falls inside it.
    const long shortRun = 20, longRun = 80;
    const double small = frameRate(binary, work, work / "small", shortRun, longRun);
    const double loading = frameRate(binary, work, work / "photos", shortRun, longRun);
    std::printf("app 540x960, picker open: %.1f fps over %d small pictures (ready at once), %.1f fps while "
                "loading %d photos\n", small, photoCount, loading, photoCount);
    if (small <= 0 || loading <= 0) std::printf("a run failed; see %s\n", (work / "log.txt").c_str());
    fs::remove_all(work);
    return small > 0 && loading > 0 ? 0 : 1;
}
