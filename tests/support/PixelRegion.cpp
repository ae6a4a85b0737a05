/*
 * Measures pixels through a rectangle laid over a borrowed buffer. Narrowing copies the view, not
 * the pixels, and keeps picture coordinates, so the measures of a part read through at()
 * unshifted.
 */
#include "support/PixelRegion.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

PixelRegion::PixelRegion(const std::vector<std::uint8_t>& pixels, int width, int height, int channels)
    : pixels(&pixels), width(width), height(height), channels(channels), left(0), top(0), right(width), bottom(height) {
    // The cast makes the product size_t rather than int; negative sizes are rejected before it.
    if (width < 0 || height < 0 || channels < 3 || pixels.size() < static_cast<size_t>(width) * height * channels)
        throw std::invalid_argument("PixelRegion: the pixels do not fill a picture of that size");
}

PixelRegion PixelRegion::part(int x0, int y0, int x1, int y1) const {
    PixelRegion r = *this;
    r.left = std::clamp(x0, left, right);
    // Clamping from the new left keeps right >= left: in a 400-wide picture, x0 = 500 and x1 = 300
    // both give 400, an empty region.
    r.right = std::clamp(x1, r.left, right);
    r.top = std::clamp(y0, top, bottom);
    r.bottom = std::clamp(y1, r.top, bottom);
    return r;
}

long PixelRegion::area() const { return long(right - left) * (bottom - top); }

long PixelRegion::count(const std::function<bool(Pixel)>& pick) const {
    long n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += pick(at(x, y));
    return n;
}

double PixelRegion::share(const std::function<bool(Pixel)>& pick) const {
    const long all = area();
    return all ? double(count(pick)) / double(all) : 0.0;
}

double PixelRegion::meanDifference(const PixelRegion& other) const {
    // Only the picture sizes must match; this region's bounds apply to both, and those of `other`
    // are ignored.
    if (other.width != width || other.height != height)
        throw std::invalid_argument("PixelRegion: pictures of different sizes");
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            int d = 0;
            // Alpha is left out: (10, 20, 30) against (12, 15, 30) adds 5.
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(at(x, y)[c] - other.at(x, y)[c]));
            sum += d;
        }
    const long all = area();
    return all ? sum / double(all) : 0.0;
}

PixelRegion::Pixel PixelRegion::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("PixelRegion: pixel outside the picture");
    return pixels->data() + (static_cast<size_t>(y) * width + x) * channels;
}
