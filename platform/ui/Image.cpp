/*
 * Draws a borrowed texture, a texture uploaded from stored pixels, or a plain fill when there is
 * neither. setPicture() only stores the pixels and marks them pending; the GL upload waits for the
 * next draw() with a non-empty rectangle. The pixels are kept after the upload, because copies and
 * uploadAgainAll() build new textures from them. For the latter, each image enters itself in a
 * shared set on construction and leaves it on destruction.
 */
#include "platform/ui/Image.h"

#include <GLES3/gl3.h>

#include <set>

#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"

namespace {
std::set<Image*>& liveImages() {
    static auto* images = new std::set<Image*>;  // never destroyed: images owned by statics leave at exit
    return *images;
}
}  // namespace

Image::Image() { liveImages().insert(this); }

// `owned` is left at 0 on purpose: copying the texture name would make two images delete the same
// texture.
Image::Image(const Image& other)
    : UiControl(other), color(other.color), rounding(other.rounding), flipVertically(other.flipVertically),
      borrowed(other.borrowed),
      uploadPending(!other.pixels.empty()), pictureWidth(other.pictureWidth),
      pictureHeight(other.pictureHeight), pixels(other.pixels) {
    liveImages().insert(this);
}

Image::~Image() {
    liveImages().erase(this);
    releaseOwned();
}

void Image::uploadAgainAll() {
    for (Image* image : liveImages()) {
        // An image without its own texture has nothing to redo, or its first upload is still
        // pending.
        if (!image->owned) continue;
        image->releaseOwned();
        image->uploadPending = !image->pixels.empty();
    }
}

void Image::releaseOwned() {
    // Without a running interface there is no GL context to delete in.
    if (owned && UiSystem::current()) glDeleteTextures(1, &owned);
    owned = 0;
}

void Image::setTexture(unsigned glTexture) {
    borrowed = glTexture;
    pixels.clear();
    uploadPending = false;
    releaseOwned();
}

void Image::setPicture(int width, int height, std::vector<std::uint8_t> rgba) {
    borrowed = 0;
    releaseOwned();
    // The factors are widened to size_t before multiplying, so large sizes do not overflow int. A
    // 2 x 3 picture needs exactly 24 bytes.
    bool fits = width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    pixels = fits ? std::move(rgba) : std::vector<std::uint8_t>{};
    pictureWidth = fits ? width : 0;
    pictureHeight = fits ? height : 0;
    uploadPending = fits;
}

void Image::draw(const UiDrawContext& context) {
    if (context.rect.empty()) return;
    if (uploadPending) {
        glGenTextures(1, &owned);
        glBindTexture(GL_TEXTURE_2D, owned);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The rows in `pixels` follow one another without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pictureWidth, pictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        uploadPending = false;
    }
    ImDrawList* list = ImGui::GetWindowDrawList();
    float radius = rounding * context.pixelsPerUnit;
    unsigned tex = texture();
    if (!tex) {
        UiStyle::fillRect(list, UiStyle::min(context.rect), UiStyle::max(context.rect), UiStyle::u32(color), radius);
        return;
    }
    // Flipping swaps the vertical texture coordinates, so the top edge samples v = 1 instead of 0.
    list->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), UiStyle::min(context.rect),
                          UiStyle::max(context.rect), ImVec2(0, flipVertically ? 1.0f : 0.0f),
                          ImVec2(1, flipVertically ? 0.0f : 1.0f), UiStyle::u32(color), radius);
}
