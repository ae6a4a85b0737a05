// Reading and writing picture files (PNG, JPEG): libjpeg-turbo's scaled decode for JPEG, libpng
// reducing row by row for a PNG that is reduced, stb for the rest and for encoding. Used by the
// gallery, the background picker and the screenshot path. Every read checks the header first, so a
// forged or oversized file is refused before anything is decoded. Stateless; safe from any thread.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/Bitmap.h"

enum class ImageFormat { Png, Jpeg };

class ImageFile {
public:
    static constexpr int maxSide = 8192;                      // pixels; larger headers are refused
    static constexpr std::uintmax_t maxFileBytes = 256u << 20;  // a picture file larger than this is refused

    // The longer side, in pixels, that a picture of width × height should be reduced to (0 or more
    // than it has: kept as it is). Asked once the header is read, before anything is decoded.
    using Sizing = std::function<int(int width, int height)>;
    // A sizing that reduces a picture until neither side exceeds `largestSide`.
    static Sizing fitting(int largestSide);
    // A sizing that reduces a picture until its shorter side is `shortSide`: it still covers a
    // square of that side, so a crop to any screen shape up to that size needs no enlarging.
    static Sizing covering(int shortSide);

    // Decodes to `channels` (3 or 4) channels, scaled down so that neither side exceeds
    // `largestSide` (0: no limit; the aspect ratio is kept). Nothing, with `error` set, when the
    // bytes are no readable picture or its header is larger than maxSide.
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                       std::string* error = nullptr);
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes, const Sizing& sizing, int channels,
                                       std::string* error = nullptr);
    // The same for a file, which is refused unread when larger than maxFileBytes.
    static std::optional<Bitmap> load(const std::filesystem::path& path, int largestSide, int channels = 4,
                                     std::string* error = nullptr);
    static std::optional<Bitmap> load(const std::filesystem::path& path, const Sizing& sizing, int channels = 4,
                                     std::string* error = nullptr);

    // JPEG for names ending in ".jpg" or ".jpeg" (any case), PNG otherwise.
    static ImageFormat formatFor(const std::string& fileName);
    // Encoded file bytes; empty when the image is not valid. `jpegQuality` is 1..100.
    static std::vector<std::uint8_t> encode(const Bitmap& image, ImageFormat format, int jpegQuality = 90);

    // Downscaled copy whose longer side is at most `largestSide` (a copy when it already fits).
    static Bitmap scaled(const Bitmap& image, int largestSide);
    // Half the size on each side (rounded down, at least 1), each pixel the mean of the 2 × 2 it
    // covers: the next mipmap level.
    static Bitmap halved(const Bitmap& image);
    // The same picture without its alpha channel.
    static Bitmap opaque(const Bitmap& image);
};
