// The background picture from the gallery: asks the in-app picker (or takes a file dropped onto
// the window) for a picture, hands it to the simulation on the same object as its new background
// and stores a copy ("/Photo.png", JPEG inside, with the "width", "height" and "mip" preferences)
// so that it comes back at every rebuild and start; under a background colour it switches the
// background type to "Image", so the picture shows. Sits on "Main Camera" next to NavierStokesSim;
// the menu's "Load image" button and the F9 key call PickImageFromGallery(). Keeps no texture: the
// simulation owns it once handed over. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/media/Bitmap.h"
#include "platform/media/PictureLoad.h"

class Gallery;
class ImagePicker;
class NavierStokesSim;

class PickImage : public Component {
public:
    static constexpr const char* photoName = "/Photo.png";
    static constexpr int jpegQuality = 75;

    Gallery* gallery = nullptr;       // whose folder the picker lists (none: only drops work)
    ImagePicker* picker = nullptr;    // the in-app picker; set by the scene
    // Switches "Background" / "Type" to "Image" through the menu's own list, as if the user chose
    // it; true when it did. Set by the scene wiring, since the menu is built on top of media.
    std::function<bool()> chooseImageBackground;

    void PickImageFromGallery();
    // The pick completion: the chosen file, or none when the user cancelled. The picture decodes
    // off the main thread; the rest of the completion runs in the frame it is ready.
    void onImagePicked(const std::optional<std::string>& path);
    void update() override;  // takes a decoded pick
    bool isLoading() const { return loading.has_value(); }
    // Writes the picture as JPEG to the persistent data folder, then waits a frame.
    Routine SaveTexture(Bitmap picture);

private:
    void showPictureType(const NavierStokesSim& sim);
    void takePicture();  // the rest of the completion, once the decode is done

    std::optional<PictureLoad> loading;  // the picked file, while it decodes
    std::string loadingPath;
};
