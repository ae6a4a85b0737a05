#include "platform/media/PictureLoad.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/gpu/Texture.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/sys/FreedMemory.h"

namespace {
// Decodes nobody waits for any more. A future of std::async waits for its work when destroyed, so
// a dropped one is kept here until it is done instead of blocking the frame that dropped it.
std::vector<std::future<PictureLoad::Result>>& abandoned() {
    static std::vector<std::future<PictureLoad::Result>> loads;
    return loads;
}

bool done(const std::future<PictureLoad::Result>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

PictureLoad::Result PictureLoad::decode(const std::filesystem::path& path, int screenWidth, int screenHeight) {
    Result out;
    out.picture = Gallery::loadToCover(path, screenWidth, screenHeight, &out.error);
    if (!out.picture) return out;
    // A GPU makes mipmaps quickly, a software renderer in tens of milliseconds of the main thread.
    Bitmap level = ImageFile::halved(*out.picture);
    for (int k = 1; k < Texture::fullMipChain(out.picture->width, out.picture->height); ++k) {
        Bitmap next = ImageFile::halved(level);
        out.mipmaps.push_back(std::move(level.pixels));
        level = std::move(next);
    }
    FreedMemory::returnToSystem();  // the decoder's buffers, often as large as the picture
    return out;
}

bool& PictureLoad::inStep() {
    static bool on = false;
    return on;
}

void PictureLoad::setInStep(bool on) { inStep() = on; }

PictureLoad PictureLoad::now(const std::filesystem::path& path, int screenWidth, int screenHeight) {
    std::promise<Result> done;
    done.set_value(decode(path, screenWidth, screenHeight));
    return PictureLoad(done.get_future());
}

PictureLoad& PictureLoad::operator=(PictureLoad&& other) {
    if (this != &other) {
        abandon();
        result = std::move(other.result);
    }
    return *this;
}

PictureLoad::~PictureLoad() { abandon(); }

void PictureLoad::abandon() {
    auto& parked = abandoned();
    std::erase_if(parked, [](const auto& f) { return done(f); });
    if (result.valid() && !done(result)) parked.push_back(std::move(result));
}

bool PictureLoad::ready() const { return result.valid() && done(result); }

PictureLoad::Result PictureLoad::take() {
    if (!result.valid()) return {std::nullopt, "the picture was already taken", {}};
    return result.get();
}
