// The user's pictures and videos folders as the desktop names them (the xdg-user-dirs rules):
// $XDG_PICTURES_DIR / $XDG_VIDEOS_DIR, else the entry in $XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/Pictures and ~/Videos. Used by Gallery for its default folders. Reads the environment only.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

class UserFolders {
public:
    static std::filesystem::path pictures();
    static std::filesystem::path videos();
    static std::filesystem::path home();

    // The folder of one entry ("XDG_PICTURES_DIR") in the text of a user-dirs.dirs file, with
    // "$HOME" expanded; nothing when the entry is absent or malformed.
    static std::optional<std::filesystem::path> parseEntry(const std::string& fileText, const std::string& key);

private:
    static std::filesystem::path lookUp(const std::string& key, const std::string& fallbackName);
};
