// The picture picker with 200 photos of 12 megapixels (4000 × 3000 JPEG): the time until the first
// screenful of thumbnails and until all of them, made as the picker makes them, next to what a
// full decode would cost; then the real app's frame rate while the picker loads them, against the
// same picker over as many small pictures, whose thumbnails are ready at once; and the time and
// the peak memory of thumbnails of five JPEGs and five PNGs of 8192 × 8192; then, for the largest
// pictures the size check accepts (8192 × 8192 PNG, interlaced PNG, 16-bit interlaced PNG, JPEG and
// progressive JPEG),
// what a background load costs the main thread (its longest single step: starting the decode, a
// poll, or taking the picture and uploading it with its mipmaps, on llvmpipe) and the memory it
// takes beyond what was there before, for a 1080 × 1920 screen. Prints its figures.
// Usage: picker_bench [path/to/vortelle] (default: the one next to the bench folder);
//        picker_bench --backgrounds (only the background loads).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <png.h>

#include <jpeglib.h>

#include <GLES3/gl3.h>

#include "media/ImagePicker.h"
#include "platform/gpu/Texture.h"
#include "platform/media/PictureLoad.h"
#include "platform/sys/FreedMemory.h"
#include "tests/gpu/GpuTestContext.h"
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

// A figure of /proc/self/status in megabytes ("VmHWM:" the peak since the last reset, "VmRSS:" now).
double statusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) / 1024;
    return -1;
}
double peakMegabytes() { return statusMegabytes("VmHWM:"); }
double residentMegabytes() { return statusMegabytes("VmRSS:"); }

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

// A photo-sized PNG of smooth ramps written row by row (as libpng writes every pass of an
// interlaced one), so even the 16-bit file never sits whole in memory here.
void writeLargePng(const fs::path& file, int side, int bitDepth, bool interlaced) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, side, side, bitDepth, PNG_COLOR_TYPE_RGB, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int bytes = bitDepth / 8;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side) * 3 * bytes);
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int value = c == 0 ? x * 255 / side : c == 1 ? y * 255 / side : (x ^ y) & 255;
                    for (int b = 0; b < bytes; ++b) row[(static_cast<std::size_t>(x) * 3 + c) * bytes + b] = static_cast<std::uint8_t>(value);
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// A progressive JPEG of ramps (full colour resolution), written row by row with libjpeg: a decoder
// must keep every coefficient of such a file until its last scan, whatever size it scales to.
void writeProgressiveJpeg(const fs::path& file, int side) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side) * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            row[x * 3] = static_cast<std::uint8_t>(x * 255 / side);
            row[x * 3 + 1] = static_cast<std::uint8_t>(y * 255 / side);
            row[x * 3 + 2] = static_cast<std::uint8_t>((x ^ y) & 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

// The stored background's load as the simulation makes it, on this thread as the main thread.
void backgroundLoads(const fs::path& folder) {
    constexpr int side = 8192, screenWidth = 1080, screenHeight = 1920;
    fs::create_directories(folder);
    {
        Bitmap image{side, side, 3, {}};
        image.pixels.resize(static_cast<size_t>(side) * side * 3);
        for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i / 3 % side / 32 + i % 7);
        const auto bytes = ImageFile::encode(image, ImageFormat::Jpeg, 90);
        std::ofstream(folder / "big.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    writeLargePng(folder / "plain.png", side, 8, false);
    writeLargePng(folder / "interlaced.png", side, 8, true);
    writeLargePng(folder / "interlaced16.png", side, 16, true);
    writeProgressiveJpeg(folder / "progressive.jpg", side);
    GpuTestContext::ensure();
    {
        // The driver's first upload sets itself up: not the picture's cost.
        Texture::fromPixels(1024, 1024, std::vector<std::uint8_t>(1024 * 1024 * 4, 9), Texture::fullMipChain(1024, 1024));
        glFinish();
    }
    for (const char* name : {"plain.png", "interlaced.png", "interlaced16.png", "big.jpg", "progressive.jpg"}) {
        FreedMemory::returnToSystem();  // the previous picture's memory is not this one's baseline
        const double before = residentMegabytes();
        resetPeak();
        double longest = 0, decode = 0;
        const auto began = Clock::now();
        auto timed = [&longest](auto&& step) {
            const auto start = Clock::now();
            step();
            longest = std::max(longest, since(start) * 1000);
        };
        std::optional<PictureLoad> load;
        timed([&] { load = PictureLoad::start(folder / name, screenWidth, screenHeight); });
        bool ready = false;
        while (!ready) {
            timed([&] { ready = load->ready(); });
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        decode = since(began);
        const double decodePeak = peakMegabytes() - before;
        std::unique_ptr<Texture> texture;
        int w = 0, h = 0;
        timed([&] {
            auto result = load->take();
            if (!result.picture) return;
            w = result.picture->width, h = result.picture->height;
            texture = Texture::fromLevels(w, h, result.picture->pixels, result.mipmaps);
            glFinish();
        });
        const double peak = peakMegabytes() - before;
        FreedMemory::returnToSystem();
        const double kept = residentMegabytes() - before;  // the texture, in main memory on llvmpipe
        std::printf("background %-16s %d x %d -> %d x %d: main thread at most %.1f ms (target: 50), decode %.2f s "
                    "on a worker; memory +%.0f MB decoding, +%.0f MB at the peak, of which %.0f MB stay as the "
                    "texture: %.0f MB extra (target: 64)\n",
                    name, side, side, w, h, longest, decode, decodePeak, peak, kept, peak - kept);
    }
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
    if (argc > 1 && std::string(argv[1]) == "--backgrounds") {
        const fs::path folder = fs::temp_directory_path() / ("vortelle-picker-bench-" + std::to_string(::getpid()));
        backgroundLoads(folder);
        fs::remove_all(folder);
        return 0;
    }
    const fs::path binary =
        argc > 1 ? fs::path(argv[1]) : fs::canonical("/proc/self/exe").parent_path().parent_path() / "vortelle";
    const fs::path work = fs::temp_directory_path() / ("vortelle-picker-bench-" + std::to_string(::getpid()));
    const auto photo = photoJpeg();
    std::printf("gallery: %d photos of 4000 x 3000, %.1f MB each\n", photoCount, photo.size() / 1e6);
    makeGallery(work / "photos", photo);
    makeGallery(work / "small", smallJpeg());
    thumbnailTimes(work / "photos", photo);
    largePictures(work / "large");
    backgroundLoads(work / "backgrounds");
    fs::remove_all(work / "backgrounds");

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
