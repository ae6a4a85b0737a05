/*
 * Decodes a picture from memory with one stb_image call and copies the pixels into a Bitmap; stb's
 * own buffer is freed on every way out.
 */
#include "platform/media/StbPicture.h"

#include <stb_image.h>

#include <climits>
#include <memory>

std::optional<Bitmap> StbPicture::decode(std::span<const std::uint8_t> bytes, int channels, std::string* error) {
    int w = 0, h = 0, n = 0;
    // Checked before the call because stb takes the length as an int; a refused input gets its own
    // message, since stb has no failure reason for it.
    const bool readable = !bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX) && (channels == 3 || channels == 4);
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        readable ? stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, channels) : nullptr,
        stbi_image_free);
    if (!data) {
        if (error) *error = std::string("picture cannot be decoded: ") + (readable ? stbi_failure_reason() : "not a readable picture");
        return std::nullopt;
    }
    Bitmap image{w, h, channels, {}};
    image.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * h * channels);
    return image;
}
