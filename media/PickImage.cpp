#include "media/PickImage.h"

#include <filesystem>
#include <fstream>

#include "media/ImagePicker.h"
#include "media/MediaMessage.h"
#include "platform/engine/GameObject.h"
#include "platform/gpu/Screen.h"
#include "platform/gpu/Texture.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"

namespace {
// Replaces `path` through a temporary file and a rename, so a failed write never leaves half a picture.
bool writeReplacing(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}
}  // namespace

void PickImage::PickImageFromGallery() {
    const Permission permission = gallery ? gallery->permission() : Permission::Denied;
    if (picker && permission == Permission::Granted)
        picker->open("Select a PNG image", "image/png", [this](const std::optional<std::string>& path) { onImagePicked(path); });
    Log::write("Permission result: " + permissionName(permission));
}

void PickImage::onImagePicked(const std::optional<std::string>& path) {
    Log::write("Image path: " + path.value_or(""));
    if (!path) return;
    loading = PictureLoad::start(*path, Screen::width(), Screen::height());  // a newer pick replaces an older one
    loadingPath = *path;
    takePicture();  // ready at once in a deterministic run and in a browser
    // A large picture takes a moment; the current background stays until it is ready.
    if (loading) MediaMessage::show("Loading the picture " + std::filesystem::path(*path).filename().string() + " ...");
}

void PickImage::update() { takePicture(); }

void PickImage::takePicture() {
    if (!loading || !loading->ready()) return;
    auto loaded = loading->take();
    loading.reset();
    const std::string path = loadingPath;
    auto& picture = loaded.picture;
    if (!picture) {
        Log::write("Couldn't load texture from " + path);
        MediaMessage::show("Couldn't load the picture " + std::filesystem::path(path).filename().string() +
                           (loaded.error.empty() ? "" : ": " + loaded.error));
        return;
    }
    const int mip = Texture::fullMipChain(picture->width, picture->height);
    if (PreferenceStore* store = PreferenceStore::instance()) {
        store->setInt("height", picture->height);
        store->setInt("width", picture->width);
        store->setInt("mip", mip);
    }
    if (auto* sim = gameObject().getComponent<NavierStokesSim>()) {
        sim->setBackgroundImage(Texture::fromLevels(picture->width, picture->height, picture->pixels, loaded.mipmaps));
        showPictureType(*sim);
    }
    startRoutine(SaveTexture(std::move(*picture)));
}

// A picked picture is what the user wants to see: under a background colour it would stay hidden,
// so the background type becomes "Image", through the menu's own list as if the user chose it.
void PickImage::showPictureType(const NavierStokesSim& sim) {
    if (sim.Settings && sim.Settings->listName("Background", "Type") == "Image") return;
    if (!chooseImageBackground || !chooseImageBackground())
        Log::write("The background type could not be set to Image");
}

Routine PickImage::SaveTexture(Bitmap picture) {
    PreferenceStore* store = PreferenceStore::instance();
    if (store) {
        const std::filesystem::path file = store->dataDir().string() + photoName;
        Log::write("File saved to" + file.string());
        // Encoding a screen-sized picture takes a tenth of a second: a worker does it, except in a
        // deterministic run, where the file must be there at the same frame on every machine.
        auto save = [picture = std::move(picture), file] {
            const auto bytes = ImageFile::encode(ImageFile::opaque(picture), ImageFormat::Jpeg, jpegQuality);
            return GallerySaveResult{!bytes.empty() && writeReplacing(file, bytes) ? Handover::saved : Handover::failed, file, {}};
        };
        std::shared_future<GallerySaveResult> encoded;
        if (PictureLoad::isInStep()) {
            std::promise<GallerySaveResult> now;
            now.set_value(save());
            encoded = now.get_future().share();
        } else {
            encoded = Gallery::inBackground(std::move(save));
        }
        WaitUntil encodedAndWritten{[encoded] { return encoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
        co_await encodedAndWritten;
        const bool written = encoded.get().success();
        // The message waits until the folder has kept the file (in a browser that takes a moment),
        // so "set" means it is there at the next start.
        std::shared_future<bool> kept = DataFolder::persist();
        WaitUntil saved{[kept] { return kept.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
        co_await saved;
        if (written && kept.get()) MediaMessage::show("Background picture set");
        else MediaMessage::show("The picture is shown but could not be kept for the next start");
    }
    co_await NextFrame{};
}
