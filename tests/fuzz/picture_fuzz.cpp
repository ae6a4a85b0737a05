// Feeds arbitrary bytes to the app's picture decoding, as the gallery, the background picker and
// the stored background use it: in full with alpha, and scaled to a thumbnail without. Any crash,
// sanitizer report or escaping exception is a finding; a refusal is the expected answer to most
// inputs. stb_image is compiled into this program (stb_image_impl.cpp), so the decoder's own
// reads are instrumented and checked too, not only ours.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/media/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    if (auto full = ImageFile::decode(bytes, 0, 4, &error); full && !full->valid()) __builtin_trap();
    if (auto thumbnail = ImageFile::decode(bytes, 64, 3, &error); thumbnail && !thumbnail->valid()) __builtin_trap();
    return 0;
}
