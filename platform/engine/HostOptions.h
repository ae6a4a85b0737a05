// The host's command line (see the README): parsed into plain fields. Unknown or malformed options
// give a one-line error naming the option; the app then exits with code 2.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HostOptions {
    std::optional<int> width, height;     // --size WxH
    bool fullscreen = false;              // --fullscreen
    bool headless = false;                // --headless
    std::optional<long long> frames;      // --frames N: quit after N frames of the main scene
    std::optional<double> fixedDt;        // --fixed-dt S
    std::string scriptFile;               // --script FILE
    std::string screenshotFile;           // --screenshot FILE
    std::optional<std::uint64_t> seed;    // --seed N
    std::string dataDir;                  // --data-dir DIR
    std::string galleryDir;               // --gallery-dir DIR
    std::string presetLink;               // --preset-link URL: a shared look to show and offer to keep
    bool help = false, version = false;

    struct Result;
    static Result parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

struct HostOptions::Result {
    HostOptions options;
    std::string error;  // empty when parsing succeeded
};
