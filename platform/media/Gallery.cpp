/*
 * Saves pictures and media files under names not yet taken, and lists or loads pictures. Requests
 * are checked on the calling thread, where a bad one is answered at once with a ready future; the
 * saving itself goes through publishImage() or inBackground(). Saves into a folder end in
 * publish(), which hard-links a finished file to a free name, so a half-written file does not
 * appear under its final name. Failed saves remove their hidden temporary file, and a media file's
 * source stays until its new name exists.
 */
#include "platform/media/Gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/media/ImageFile.h"
#include "platform/media/UserFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr int maxNumberedNames = 10000;

// Album and file names get joined to a folder, so a separator or a dot name could lead out of it;
// 255 bytes is the usual limit for one name.
bool plainName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

GallerySave answered(GallerySaveResult result) {
    std::promise<GallerySaveResult> promise;
    promise.set_value(std::move(result));
    return {Permission::Granted, promise.get_future().share()};
}

GallerySaveResult failure(fs::path path, std::string error) { return {Handover::failed, std::move(path), std::move(error)}; }

// Writes `bytes` to a fresh hidden file in `folder`; its path, or empty on failure.
fs::path writeTemporary(const fs::path& folder, const std::vector<std::uint8_t>& bytes) {
    // Made in the target folder itself, because link() cannot cross file systems. mkstemp fills in
    // the X's in place, so the string holds the real path afterwards.
    std::string pattern = (folder / ".vortelle-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return {};
    ::fchmod(fd, 0644);  // mkstemp makes it private; a gallery picture is an ordinary user file
    size_t written = 0;
    while (written < bytes.size()) {
        // write() may take only part of the data, and an interruption by a signal is no failure,
        // so it tries again.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // close() stands first so that it runs even when the write failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(pattern.c_str());
    return ok ? fs::path(pattern) : fs::path();
}

// Gives `from` (a file on the same file system as `folder`) the first free numbered name of
// `fileName` in `folder`, then removes the old name. link() fails on an existing name, so two
// saves at once never take the same name and nothing is ever overwritten.
GallerySaveResult publish(const fs::path& from, const fs::path& folder, const std::string& fileName,
                          int* linkError = nullptr) {
    // With "Image.png" and "Image 1.png" taken, n = 0 and n = 1 end in EEXIST and n = 2 saves
    // "Image 2.png".
    for (int n = 0; n < maxNumberedNames; ++n) {
        fs::path candidate = folder / Gallery::numberedName(fileName, n);
        if (::link(from.c_str(), candidate.c_str()) == 0) {
            ::unlink(from.c_str());
            return {Handover::saved, candidate, {}};
        }
        const int error = errno;
        // Lets storeMedia() tell EXDEV, another file system, from failures that a copy would not
        // cure.
        if (linkError) *linkError = error;
        if (error != EEXIST) return failure(candidate, std::strerror(error));
    }
    return failure(folder / fileName, "no free file name");
}

bool makeFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder itself decides, not ec: it also counts when something else created it meanwhile.
    if (fs::is_directory(folder)) return true;
    error = "cannot create " + folder.string() + (ec ? ": " + ec.message() : "");
    return false;
}

GallerySaveResult storeMedia(const fs::path& source, const fs::path& folder, const std::string& fileName) {
    std::string error;
    if (!makeFolder(folder, error)) return failure(folder / fileName, error);
    int linkError = 0;
    GallerySaveResult result = publish(source, folder, fileName, &linkError);
    if (result.success() || linkError != EXDEV) return result;
    // Another file system: copy next to the target first, so the name appears only when complete.
    std::string pattern = (folder / ".vortelle-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return failure(folder / fileName, std::strerror(errno));
    ::close(fd);
    std::error_code ec;
    // mkstemp has already created the file to reserve its name, so the copy must be allowed to
    // overwrite it.
    fs::copy_file(source, pattern, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        ::unlink(pattern.c_str());
        return failure(folder / fileName, ec.message());
    }
    result = publish(pattern, folder, fileName);
    // publish() has removed only the temporary name; the source goes last, once the copy has its
    // final name.
    if (result.success()) ::unlink(source.c_str());
    else ::unlink(pattern.c_str());
    return result;
}

bool isPictureFile(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Picture files in `folder` and its direct subfolders (the albums).
void collectPictures(const fs::path& folder, std::vector<std::pair<fs::file_time_type, fs::path>>& found) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Entries of the folder itself have depth 0, so albums are entered; entries of an album
        // have depth 1, and a subfolder there is not.
        if (it.depth() >= 1) it.disable_recursion_pending();
        if (!isPictureFile(it->path()) || !it->is_regular_file(ec)) continue;
        // A date that cannot be read comes back as the earliest time, which sorts the file last.
        found.emplace_back(it->last_write_time(ec), it->path());
    }
}

}  // namespace

Gallery::Gallery() : Gallery(UserFolders::pictures(), UserFolders::videos()) {}
Gallery::Gallery(const fs::path& folder) : Gallery(folder, folder) {}
Gallery::Gallery(fs::path picturesFolder, fs::path videosFolder)
    : pictures(std::move(picturesFolder)), videos(std::move(videosFolder)) {}

GallerySaveResult Gallery::storeImage(const Bitmap& image, const fs::path& folder, const std::string& fileName) {
    std::string error;
    if (!makeFolder(folder, error)) return failure(folder / fileName, error);
    auto bytes = ImageFile::encode(ImageFile::opaque(image), ImageFile::formatFor(fileName), 95);
    if (bytes.empty()) return failure(folder / fileName, "the picture cannot be encoded");
    fs::path temporary = writeTemporary(folder, bytes);
    if (temporary.empty()) return failure(folder / fileName, "cannot write into " + folder.string());
    GallerySaveResult result = publish(temporary, folder, fileName);
    if (!result.success()) ::unlink(temporary.c_str());
    return result;
}

// Only the last extension is split off: "trip.final.jpg" with n = 2 becomes "trip.final 2.jpg".
std::string Gallery::numberedName(const std::string& fileName, int n) {
    if (n <= 0) return fileName;
    fs::path name(fileName);
    return name.stem().string() + " " + std::to_string(n) + name.extension().string();
}

GallerySave Gallery::saveImage(Bitmap image, const std::string& album, const std::string& fileName) const {
    fs::path folder = pictures / album;
    if (!plainName(album) || !plainName(fileName)) return answered(failure(folder, "not a plain file name"));
    if (!image.valid()) return answered(failure(folder / fileName, "the picture is empty"));
    return {permission(), publishImage(std::move(image), folder, fileName)};
}

GallerySave Gallery::saveMedia(const fs::path& file, const std::string& fileName) const {
    std::string name = fileName.empty() ? file.filename().string() : fileName;
    if (!plainName(name)) return answered(failure(videos, "not a plain file name"));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return answered(failure(file, "no such media file"));
    // Captures copies, not references: the work may still run after the caller's strings and this
    // Gallery are gone.
    auto work = [file, folder = videos, name] { return storeMedia(file, folder, name); };
    return {permission(), inBackground(std::move(work))};
}

std::optional<Bitmap> Gallery::loadImage(const fs::path& path, int largestSide, std::string* error) {
    return ImageFile::load(path, largestSide, 4, error);
}

std::optional<Bitmap> Gallery::loadToCover(const fs::path& path, int screenWidth, int screenHeight, std::string* error) {
    // A 1080 x 1920 screen asks for a shorter side of 1920, which covers it upright or turned. The
    // 1 matters for a zero screen size, since covering(0) would mean full size.
    return ImageFile::load(path, ImageFile::covering(std::max({screenWidth, screenHeight, 1})), 4, error);
}

std::vector<fs::path> Gallery::listPictures(std::size_t limit) const {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    collectPictures(pictures, found);
    const std::size_t kept = std::min(limit, found.size());
    // Only the newest entries that are kept get sorted; the rest are dropped, so their order does
    // not matter.
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> list;
    list.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) list.push_back(std::move(found[i].second));
    return list;
}
