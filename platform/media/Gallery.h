// The device gallery on a desktop: pictures go to `<pictures>/<album>/`, videos to `<videos>/`,
// and an existing file is never overwritten ("Image.png", then "Image 1.png", ...). Called by the
// screenshot routine, the recorder and the background picker; owns nothing but its two folders.
// Saves run on a worker thread and answer through a future, which the main thread polls (for
// example with a routine's WaitUntil); listing and loading run on the calling thread (the picker
// makes its thumbnails with a ThumbnailLoader). A browser has no gallery folder: a saved picture is
// handed to the user (the share sheet, or a download named by date and time, GallerySaveWeb.cpp),
// and nothing is kept in the page.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Bitmap.h"
#include "platform/media/Permission.h"
#include "platform/sys/Handover.h"

struct GallerySaveResult {
    Handover outcome = Handover::failed;  // saved (a folder), shared or downloaded (a browser), cancelled, failed
    std::filesystem::path path;           // the file written, or the name it was handed over as
    std::string error;                    // why it failed; empty on success
    bool success() const { return delivered(outcome); }
};

struct GallerySave {
    Permission permission = Permission::Granted;
    std::shared_future<GallerySaveResult> result;  // ready once the file is complete
    bool done() const { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
};

class Gallery {
public:
    Gallery();                                             // the user's pictures and videos folders
    explicit Gallery(const std::filesystem::path& folder);  // one folder for both (--gallery-dir)
    Gallery(std::filesystem::path picturesFolder, std::filesystem::path videosFolder);

    const std::filesystem::path& picturesFolder() const { return pictures; }
    const std::filesystem::path& videosFolder() const { return videos; }
    Permission permission() const { return Permission::Granted; }

    // Encodes `image` without alpha (PNG, or JPEG for a ".jpg"/".jpeg" name) into
    // `<pictures>/<album>/`. `album` and `fileName` must be plain names (no folders). In a browser
    // the picture goes to the user as "<album> YYYY-MM-DD HH-MM-SS.png", which is the result's path.
    GallerySave saveImage(Bitmap image, const std::string& album, const std::string& fileName) const;
    // Moves (or, across file systems, copies) a finished media file into `<videos>/`, under
    // `fileName`, or under its own name when `fileName` is empty.
    GallerySave saveMedia(const std::filesystem::path& file, const std::string& fileName = {}) const;

    // A picture scaled so that neither side exceeds `largestSide`; nothing (and `error` set) for a
    // file that is no readable picture or larger than ImageFile::maxSide on a side.
    static std::optional<Bitmap> loadImage(const std::filesystem::path& path, int largestSide,
                                          std::string* error = nullptr);
    // A picture to fill a screen of this size (RGBA), with the same checks: reduced until its
    // shorter side is the screen's longer one, so a centred crop fills the screen in either
    // orientation without enlarging it, and no more is kept than that needs.
    static std::optional<Bitmap> loadToCover(const std::filesystem::path& path, int screenWidth, int screenHeight,
                                            std::string* error = nullptr);

    // Picture files (PNG, JPEG by name) of the pictures folder and its albums, newest first, at
    // most `limit`. Only names and dates are read; nothing is decoded.
    std::vector<std::filesystem::path> listPictures(std::size_t limit = 200) const;

    // "Image.png" with n = 0, "Image 1.png" with n = 1, ...
    static std::string numberedName(const std::string& fileName, int n);

    // Runs a save off the main thread where there are threads (GallerySaveDesktop.cpp); a browser page
    // has none, so there it runs at once and answers ready (GallerySaveWeb.cpp).
    static std::shared_future<GallerySaveResult> inBackground(std::function<GallerySaveResult()> work);

private:
    // Where a checked picture goes: into `folder` on a worker (GallerySaveDesktop.cpp), to the user in
    // a browser (GallerySaveWeb.cpp).
    static std::shared_future<GallerySaveResult> publishImage(Bitmap image, std::filesystem::path folder,
                                                             std::string fileName);
    // Writes the picture into `folder` under the first free numbered name; any thread.
    static GallerySaveResult storeImage(const Bitmap& image, const std::filesystem::path& folder,
                                        const std::string& fileName);

    std::filesystem::path pictures;
    std::filesystem::path videos;
};
