// A sampled picture: decoded from image file bytes (PNG/JPEG through stb_image) or made from RGBA
// pixels, uploaded as 8-bit RGBA (or RGB) without sRGB decoding, optionally with mipmaps. Made by
// the simulation's background and colour-texture loads; bound to a Material by name. Owns its GL
// texture. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Texture {
public:
    // Decodes `bytes`; nothing when they are not a readable image or larger than 8192 on a side.
    // With `rgb` the alpha channel is dropped; `mipLevels` above 1 builds mipmaps.
    static std::unique_ptr<Texture> fromImageBytes(const std::vector<std::uint8_t>& bytes, bool rgb = false, int mipLevels = 1);
    // The built-in image resource of that name, nothing when absent or unreadable.
    static std::unique_ptr<Texture> fromResource(const std::string& name);
    // RGBA pixels, 4 bytes each, top row first; throws std::invalid_argument when the count is wrong.
    // `mipLevels` above 1 builds mipmaps.
    static std::unique_ptr<Texture> fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba,
                                               int mipLevels = 1);

    // RGBA pixels of the picture (`top`, width × height) and of its smaller mipmap levels, each
    // halving the sides of the one before, rounding down, to at least 1. Made elsewhere (off the
    // main thread), so the upload only copies; throws std::invalid_argument when a count is wrong.
    static std::unique_ptr<Texture> fromLevels(int width, int height, const std::vector<std::uint8_t>& top,
                                               const std::vector<std::vector<std::uint8_t>>& smaller);

    // Mipmap levels of a full chain for a picture of this size (1 for a single pixel).
    static int fullMipChain(int width, int height);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w; }   // pixels
    int height() const { return h; }
    unsigned texture() const { return tex; }  // GL name; 0 with GL off
    std::uint64_t serial() const { return id; }
    static Texture* find(std::uint64_t serial);  // a live texture by serial, null when gone
    // Uploads every live texture's kept pixels again under its own GL name (GpuContext::restore);
    // textures that kept none (GpuContext::keepsPictures off) are left as they are.
    static void uploadAgainAll();

private:
    Texture(int width, int height);
    void upload(const std::uint8_t* pixels, int channels, int mipLevels);
    void specify(const std::uint8_t* pixels, int channels, int mipLevels);  // into the bound name

    int w, h;
    std::uint64_t id;
    unsigned tex = 0;
    std::vector<std::uint8_t> kept;  // the uploaded pixels, while GpuContext::keepsPictures()
    int keptChannels = 4, keptMipLevels = 1;
};
