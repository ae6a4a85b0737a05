#include "platform/media/JpegDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct Header {
    int width = 0, height = 0;
};

std::optional<Header> readHeader(tjhandle handle, std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0)
        return std::nullopt;
    if (width <= 0 || height <= 0) return std::nullopt;
    return Header{width, height};
}

// The smallest of libjpeg's scales whose longer side is still at least `largestSide`.
tjscalingfactor scaleFor(const Header& header, int largestSide) {
    tjscalingfactor best{1, 1};
    if (largestSide <= 0) return best;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    const int longer = std::max(header.width, header.height);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom) continue;  // never enlarge
        if (TJSCALED(longer, f) < largestSide) continue;
        if (TJSCALED(longer, f) < TJSCALED(longer, best)) best = f;
    }
    return best;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool JpegDecoder::isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<JpegDecoder::Size> JpegDecoder::probe(std::span<const std::uint8_t> bytes) {
    Handle handle(tjInitDecompress());
    if (!handle || bytes.empty()) return std::nullopt;
    auto header = readHeader(handle.get(), bytes);
    if (!header) return std::nullopt;
    return Size{header->width, header->height};
}

std::optional<Bitmap> JpegDecoder::decode(std::span<const std::uint8_t> bytes, int largestSide, int channels,
                                         std::string* error) {
    Handle handle(tjInitDecompress());
    if (!handle) {
        setError(error, "the JPEG decoder cannot start");
        return std::nullopt;
    }
    auto header = bytes.empty() ? std::nullopt : readHeader(handle.get(), bytes);
    if (!header || (channels != 3 && channels != 4)) {
        setError(error, "not a readable picture");
        return std::nullopt;
    }
    const tjscalingfactor scale = scaleFor(*header, largestSide);
    Bitmap image{TJSCALED(header->width, scale), TJSCALED(header->height, scale), channels, {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * channels);
    const int format = channels == 4 ? TJPF_RGBA : TJPF_RGB;
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.pixels.data(),
                      image.width, 0, image.height, format, 0) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) {
        setError(error, std::string("picture cannot be decoded: ") + tjGetErrorStr2(handle.get()));
        return std::nullopt;
    }
    return image;
}
