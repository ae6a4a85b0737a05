// The system's own file chooser, where the platform has one the app must use instead of listing a
// folder itself: in a browser the page's <input type=file> (on a phone: the photo library and the
// camera). The desktop has none (FileChooserDesktop.cpp): its in-app picker lists the gallery folder.
// Called by the picture picker. Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

class FileChooser {
public:
    // The chosen file, or nothing when the user cancelled (or a newer choice replaced this one).
    using Choice = std::shared_future<std::optional<std::filesystem::path>>;

    static bool available();
    // Opens the chooser for files of `accept` ("image/*"). The answer is a copy of the chosen file
    // under its own name, kept until release(). Of a file larger than `largestBytes` only
    // largestBytes + 1 bytes are copied: enough for the reader's own size check to refuse it,
    // without holding all of it. Poll the future (it is answered between frames), never wait on it.
    static Choice open(const std::string& accept, std::uintmax_t largestBytes);
    // Removes a copy that open() answered with.
    static void release(const std::filesystem::path& copy);
};
