#include "platform/resources/Resources.h"

#include <fstream>

// Set by the install rules from the configured bin and data folders; this is their default layout.
#ifndef VORTELLE_INSTALLED_RESOURCE_DIR
#define VORTELLE_INSTALLED_RESOURCE_DIR "../share/vortelle"
#endif

namespace {
std::filesystem::path& explicitRoot() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path executableFolder() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path();
}

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// Where the built-in resources are when nothing is set: an installed tree keeps them at a fixed
// path relative to the binary, so a tree installed under any prefix, staged or moved, finds its
// own; a build tree keeps them beside the binary; test programs deeper in the build tree use the
// build's folder.
std::filesystem::path defaultRoot() {
    static const std::filesystem::path root = [] {
        auto exe = executableFolder();
        if (!exe.empty()) {
            auto installed = (exe / VORTELLE_INSTALLED_RESOURCE_DIR).lexically_normal();
            if (isFolder(installed)) return installed;
            if (isFolder(exe / "resources")) return exe / "resources";
        }
        return std::filesystem::path(VORTELLE_RESOURCE_DIR);
    }();
    return root;
}

// In one read of the file's size: copying through a string stream (or byte by byte) costs a
// start-up several milliseconds for the settings document alone.
template <typename Container>
std::optional<Container> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    Container content(static_cast<size_t>(size), 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(content.data()), size)) return std::nullopt;
    return content;
}

// Resource names that share one file. The default settings document and the reference document
// the merge compares against are the same text, so the build ships it once.
const std::string& fileNameOf(const std::string& name) {
    static const std::string settings = "settings";
    return name == "settingsAndroid" ? settings : name;
}

bool safeName(const std::string& name) {
    // Names come from documents; keep them inside the resource folder.
    return !name.empty() && name.find("..") == std::string::npos && name[0] != '/';
}
}  // namespace

void Resources::setRoot(std::filesystem::path root) { explicitRoot() = std::move(root); }

std::filesystem::path Resources::root() { return explicitRoot().empty() ? defaultRoot() : explicitRoot(); }

std::optional<std::filesystem::path> Resources::find(const std::string& name, const std::vector<std::string>& extensions) {
    if (!safeName(name)) return std::nullopt;
    const std::string& file = fileNameOf(name);
    for (const auto& folder : {root(), defaultRoot()}) {
        for (const auto& extension : extensions) {
            auto path = folder / (file + extension);
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error)) return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::text(const std::string& name, const std::vector<std::string>& extensions) {
    auto path = find(name, extensions);
    if (!path) return std::nullopt;
    return readFile<std::string>(*path);
}

std::optional<std::vector<std::uint8_t>> Resources::bytes(const std::string& name, const std::vector<std::string>& extensions) {
    auto path = find(name, extensions);
    if (!path) return std::nullopt;
    return readFile<std::vector<std::uint8_t>>(*path);
}

std::optional<std::vector<std::uint8_t>> Resources::imageBytes(const std::string& name) {
    return bytes(name, {".png", ".jpg", ".jpeg"});
}
