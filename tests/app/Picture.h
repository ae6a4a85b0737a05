// A PNG read back for app tests (stb_image), with the pixel comparisons the tests make.
#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include <stb_image.h>

#include "support/PixelRegion.h"

struct Picture {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, top row first

    static Picture load(const std::filesystem::path& path) {
        Picture p;
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
        if (!data) return p;
        p.channels = n;
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        return p;
    }
    bool valid() const { return width > 0 && height > 0; }
    // The whole picture, for counting or comparing its pixels (part() of it for a rectangle).
    PixelRegion region() const { return PixelRegion(rgb, width, height, 3); }
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    int brightness(int x, int y) const { auto* p = at(x, y); return p[0] + p[1] + p[2]; }

    // Pixels of the interface's buttons and rows (a dark slate, nearly opaque over the fluid) in
    // the region [x0, x1) x [y0, y1); their coordinates' sums too, when asked, to find a button's middle.
    long controlPixels(int x0, int y0, int x1, int y1, long* sumX = nullptr, long* sumY = nullptr) const {
        long n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const auto* px = at(x, y);
                if (std::abs(px[0] - 38) <= 22 && std::abs(px[1] - 42) <= 22 && std::abs(px[2] - 56) <= 22) {
                    ++n;
                    if (sumX) *sumX += x;
                    if (sumY) *sumY += y;
                }
            }
        return n;
    }

    // Largest channel difference at a pixel.
    static int difference(const Picture& a, const Picture& b, int x, int y) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
        return d;
    }
    // Pixels that differ by more than `threshold`, among those where `where(x, y)` holds.
    static long changed(const Picture& a, const Picture& b, int threshold, const std::function<bool(int, int)>& where) {
        long count = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (where(x, y) && difference(a, b, x, y) > threshold) ++count;
        return count;
    }
};
