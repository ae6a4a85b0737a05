/*
 * Turns encoded images or raw pixels into GL textures and keeps a table of the live ones, so they
 * can be found by serial or filled again after a lost context. Each factory checks its input
 * before it constructs the object, which registers itself, and then calls upload, which makes the
 * GL name and leaves storage and sampling state to specify. With GL off a texture still has its
 * size and serial, but no GL name. Unusable image bytes give null, while a wrong pixel count
 * throws.
 */
#include "platform/gpu/Texture.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/gpu/GlObjects.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/resources/Resources.h"

namespace {
constexpr int maxSide = 8192;
// Holds plain pointers and owns nothing: the constructor adds an entry and the destructor must
// remove it, or find would return a dangling pointer.
std::map<std::uint64_t, Texture*>& registry() {
    static std::map<std::uint64_t, Texture*> textures;
    return textures;
}
// Counts up and is not reused, so an old serial finds null rather than a newer texture; 0 matches
// none.
std::uint64_t nextSerial = 1;
}  // namespace

Texture::Texture(int width, int height) : w(width), h(height), id(nextSerial++) { registry()[id] = this; }

Texture::~Texture() {
    registry().erase(id);
    if (tex) {
        glDeleteTextures(1, &tex);
        GlObjects::deleted();
    }
}

Texture* Texture::find(std::uint64_t serial) {
    auto it = registry().find(serial);
    return it == registry().end() ? nullptr : it->second;
}

std::unique_ptr<Texture> Texture::fromImageBytes(const std::vector<std::uint8_t>& bytes, bool rgb, int mipLevels) {
    // stb_image takes the length as an int, so a larger size could not be passed on intact.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    int width = 0, height = 0, comp = 0;
    auto size = static_cast<int>(bytes.size());
    // The header first: a huge picture is refused before anything is allocated for it.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &comp)) return nullptr;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return nullptr;
    int channels = rgb ? 3 : 4;
    // The result has the requested channel count; comp only receives the file's own.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &comp, channels);
    if (!pixels) return nullptr;
    std::unique_ptr<Texture> texture(new Texture(width, height));
    texture->upload(pixels, channels, mipLevels);
    stbi_image_free(pixels);
    return texture;
}

std::unique_ptr<Texture> Texture::fromResource(const std::string& name) {
    auto bytes = Resources::imageBytes(name);
    return bytes ? fromImageBytes(*bytes) : nullptr;
}

std::unique_ptr<Texture> Texture::fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba,
                                             int mipLevels) {
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("pixel count does not match the texture size");
    std::unique_ptr<Texture> texture(new Texture(width, height));
    texture->upload(rgba.data(), 4, mipLevels);
    return texture;
}

std::unique_ptr<Texture> Texture::fromLevels(int width, int height, const std::vector<std::uint8_t>& top,
                                             const std::vector<std::vector<std::uint8_t>>& smaller) {
    // The full chain counts the top picture too, so an 8 × 4 picture (4 levels) takes at most
    // three smaller ones; fewer are accepted.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        static_cast<int>(smaller.size()) >= fullMipChain(width, height) ||
        top.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("mipmap levels do not match the texture size");
    // For 5 × 3, level 1 is 2 × 1 and level 2 is 1 × 1, where 3 >> 2 gives 0 and is raised to 1.
    auto side = [](int full, std::size_t level) { return std::max(1, full >> level); };
    for (std::size_t k = 1; k <= smaller.size(); ++k)
        if (smaller[k - 1].size() != static_cast<std::size_t>(side(width, k)) * side(height, k) * 4)
            throw std::invalid_argument("pixel count does not match a mipmap level");
    std::unique_ptr<Texture> texture(new Texture(width, height));
    // Leaves the texture bound, which the calls for the smaller levels rely on.
    texture->upload(top.data(), 4, 1);
    if (!GpuEnabled::get() || smaller.empty()) return texture;
    for (std::size_t k = 1; k <= smaller.size(); ++k)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(k), GL_RGBA8, side(width, k), side(height, k), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller[k - 1].data());
    // Without this limit a chain that stops early would be incomplete under the mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(smaller.size()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return texture;
}

int Texture::fullMipChain(int width, int height) {
    int levels = 1;
    // The longer side decides: 5 goes to 2, then 1, giving 3 levels.
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

void Texture::upload(const std::uint8_t* pixels, int channels, int mipLevels) {
    if (!GpuEnabled::get()) return;
    glGenTextures(1, &tex);
    GlObjects::created();
    specify(pixels, channels, mipLevels);
    if (GpuContext::keepsPictures()) {
        kept.assign(pixels, pixels + static_cast<size_t>(w) * h * channels);
        keptChannels = channels;
        keptMipLevels = mipLevels;
    }
}

void Texture::specify(const std::uint8_t* pixels, int channels, int mipLevels) {
    glBindTexture(GL_TEXTURE_2D, tex);
    // RGB rows are packed: 5 pixels take 15 bytes, and GL's default alignment of 4 would read each
    // row as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum format = channels == 3 ? GL_RGB : GL_RGBA;
    GLenum internal = channels == 3 ? GL_RGB8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    bool mips = mipLevels > 1;
    if (mips) {
        // Set before generating, so that 3 levels stop at level 2.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipLevels - 1);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // GL's default filter expects mipmaps, so a single level needs plain GL_LINEAR to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::uploadAgainAll() {
    if (!GpuEnabled::get()) return;
    for (auto& [serial, texture] : registry())
        if (texture->tex && !texture->kept.empty())
            texture->specify(texture->kept.data(), texture->keptChannels, texture->keptMipLevels);
    // specify leaves its texture bound; unbinding keeps later calls from changing the last one.
    glBindTexture(GL_TEXTURE_2D, 0);
}
