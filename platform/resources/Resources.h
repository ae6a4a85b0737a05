// Built-in resources by name: the name is a path below the resource folder without its extension
// ("settingsAndroid", "Test", "Textures/0"). Text documents and images are read from files: copied
// next to the binary at build time, or installed below the binary's prefix (share/vortelle).
// "settingsAndroid" (the default document) and "settings" (the reference document) are one file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Resources {
public:
    // The folder searched first, before the built-in one. The built-in folder is the installed
    // share/vortelle found relative to the executable, else the "resources" folder beside it (a
    // build tree), else the build's resource folder. An empty path searches the built-in one only.
    static void setRoot(std::filesystem::path root);
    static std::filesystem::path root();

    // The text of a text resource (a document: ".json" or ".txt"), nothing when there is none.
    static std::optional<std::string> text(const std::string& name,
                                           const std::vector<std::string>& extensions = {".json", ".txt"});
    // The bytes of a resource with any of the given extensions (a font), nothing when there is none.
    static std::optional<std::vector<std::uint8_t>> bytes(const std::string& name, const std::vector<std::string>& extensions);
    // The encoded bytes of an image resource (".png" or ".jpg"), nothing when there is none.
    static std::optional<std::vector<std::uint8_t>> imageBytes(const std::string& name);
    // The file of a resource with any of the given extensions (".glsl", ".ttf", ...).
    static std::optional<std::filesystem::path> find(const std::string& name, const std::vector<std::string>& extensions);
};
