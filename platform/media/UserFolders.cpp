/*
 * Finds a folder by trying the sources in order: the environment variable, the quoted entry in the
 * user's config file, then a fixed name under the home folder. Each call reads them afresh;
 * nothing is cached or created.
 */
#include "platform/media/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sys/Text.h"

namespace {

// An unset variable and an empty one look the same to the callers, and both move on to the next
// source.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

// The account database answers when HOME is missing; the working folder is the last resort.
std::filesystem::path UserFolders::home() {
    if (auto value = environment("HOME"); !value.empty()) return value;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::current_path();
}

std::optional<std::filesystem::path> UserFolders::parseEntry(const std::string& fileText, const std::string& key) {
    std::istringstream lines(fileText);
    std::string line;
    while (std::getline(lines, line)) {
        line = Text::trimmed(line);
        // The key must start the trimmed line, so commented-out entries are passed over. The first
        // match decides, even when it turns out malformed.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = Text::trimmed(line.substr(key.size() + 1));
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        // The format allows only "$HOME/..." or an absolute path.
        if (value == "$HOME") return home();
        // "$HOME/Media/Clips" drops six characters and appends "Media/Clips"; keeping the slash
        // would make the right side absolute and replace home.
        if (value.rfind("$HOME/", 0) == 0) return home() / value.substr(6);
        if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::filesystem::path UserFolders::lookUp(const std::string& key, const std::string& fallbackName) {
    if (auto value = environment(key.c_str()); !value.empty()) return value;
    std::filesystem::path config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home() / ".config";
    std::ifstream file(config / "user-dirs.dirs");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        // xdg-user-dirs treats an entry of $HOME itself as "disabled"; fall back like it does.
        if (auto folder = parseEntry(text.str(), key); folder && *folder != home()) return *folder;
    }
    return home() / fallbackName;
}

std::filesystem::path UserFolders::pictures() { return lookUp("XDG_PICTURES_DIR", "Pictures"); }
std::filesystem::path UserFolders::videos() { return lookUp("XDG_VIDEOS_DIR", "Videos"); }
