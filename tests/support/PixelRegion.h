// A rectangle of an 8-bit picture read back by a test (RGB or RGBA, top row first), with the
// measures tests take over it: how many pixels match, their share, and how far it differs from the
// same rectangle of another picture. It only views the pixels: they must outlive it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class PixelRegion {
public:
    using Pixel = const std::uint8_t*;  // the pixel's channels, red first

    // The whole picture of `channels` bytes a pixel (3 or 4).
    PixelRegion(const std::vector<std::uint8_t>& pixels, int width, int height, int channels);

    // The part [x0, x1) x [y0, y1) of this region, clipped to it (picture coordinates).
    PixelRegion part(int x0, int y0, int x1, int y1) const;
    // One row, or one column, of this region through picture row `y` / column `x`.
    PixelRegion row(int y) const { return part(left, y, right, y + 1); }
    PixelRegion column(int x) const { return part(x, top, x + 1, bottom); }

    long area() const;                                          // pixels in the region
    long count(const std::function<bool(Pixel)>& pick) const;   // pixels `pick` takes
    double share(const std::function<bool(Pixel)>& pick) const; // count / area; 0 for an empty region
    // Mean over the region of the largest channel difference to the same pixels of `other`, a
    // picture of the same size.
    double meanDifference(const PixelRegion& other) const;

    Pixel at(int x, int y) const;  // picture coordinates; must lie in the picture

private:
    const std::vector<std::uint8_t>* pixels;
    int width, height, channels;
    int left, top, right, bottom;  // [left, right) x [top, bottom)
};
