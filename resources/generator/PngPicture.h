// A picture the build-time generators paint pixel by pixel and save as PNG (libpng, which
// compresses gradients far better than a simple encoder: these files are what a browser downloads):
// 3 channels for the opaque pictures, 4 for the icons, which are shapes on a transparent ground.
#pragma once
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/sys/Color.h"

class PngPicture {
public:
    PngPicture(int width, int height, int channels = 3)
        : width(width), height(height), channels(channels), pixels(static_cast<size_t>(width) * height * channels) {}

    // Colour components and (with 4 channels) alpha, clamped to 0..1.
    void set(int x, int y, const Color& c) {
        std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
        const float values[] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < channels; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(values[i], 0.0f, 1.0f) * 255 + 0.5f);
    }

    bool save(const std::filesystem::path& path) const {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * channels, nullptr) != 0;
        png_image_free(&image);
        return written;
    }

    const int width, height, channels;

private:
    std::vector<std::uint8_t> pixels;
};
