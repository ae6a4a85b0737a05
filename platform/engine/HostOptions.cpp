/*
 * Turns the command line into HostOptions fields, or into one error message. parse walks the
 * arguments once, taking an option's value by stepping its index forward, and returns at the first
 * problem. The helpers accept a text only if all of it was read, and parse adds the range checks.
 * Nothing is carried out here: help and version are only recorded for the caller.
 */
#include "platform/engine/HostOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/gpu/Window.h"  // the window's size limits

namespace {
// Trailing characters make the text malformed, so "12x" fails. strtod would skip leading blanks
// and read words such as "inf", which is why the first character is checked. from_chars takes no
// minus sign for unsigned types, so a seed of "-1" fails too.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // strtod, not from_chars: the web toolchain's library has no floating-point from_chars.
        if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.' ||
                              text.front() == '-'))
            return false;
        char* end = nullptr;
        out = static_cast<T>(std::strtod(text.c_str(), &end));
        return end == text.c_str() + text.size();
    } else {
        auto end = text.data() + text.size();
        auto [ptr, error] = std::from_chars(text.data(), end, out);
        // A number too large for T fails here as well, through the error code.
        return error == std::errc() && ptr == end;
    }
}

// A whole number of pixels; one too long for an int is still a number (out of range, not
// malformed), kept just beyond the largest side.
bool parseSide(const std::string& text, int& side) {
    long long value = 0;
    auto end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Checked before the error code: on overflow from_chars still moves ptr past all the digits,
    // so a too long number gets through here while "12a" or an empty text does not.
    if (ptr != end || ptr == text.data()) return false;
    if (error == std::errc::result_out_of_range) value = text[0] == '-' ? -1 : WindowOptions::maximumSide + 1;
    else if (error != std::errc()) return false;
    // Keeps the cast within an int: 3000000000 becomes maximumSide + 1 and -5 becomes -1, and
    // sizeInRange then refuses both.
    side = static_cast<int>(std::clamp<long long>(value, -1, WindowOptions::maximumSide + 1));
    return true;
}

// Splits at the first 'x': "540x1170" gives 540 and 1170, while "540x" and "5x6x7" fail on their
// second part. The width may already be written when the height fails.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseSide(text.substr(0, x), width) && parseSide(text.substr(x + 1), height);
}

// Kept apart from parsing so that a well-formed size outside the limits gets its own message.
bool sizeInRange(int width, int height) {
    auto inRange = [](int side) { return side >= WindowOptions::minimumSide && side <= WindowOptions::maximumSide; };
    return inRange(width) && inRange(height);
}
}  // namespace

// The side limits are written out in this text, while the error in parse takes them from
// WindowOptions, so a change there must be repeated here.
std::string HostOptions::usage() {
    return "Usage: vortelle [options]\n"
           "  --size WxH          window size in pixels, each side 200 to 16384 (default: fits the display)\n"
           "  --fullscreen        start in fullscreen\n"
           "  --headless          no window: SDL's offscreen video driver; no audio device unless SDL_AUDIODRIVER is set\n"
           "  --frames N          quit once the main scene has rendered N frames\n"
           "  --fixed-dt S        advance engine time by exactly S seconds per rendered frame\n"
           "  --script FILE       play an input script (JSON Lines)\n"
           "  --screenshot FILE   on exit, write the last displayed frame to a PNG\n"
           "  --seed N            seed the random numbers\n"
           "  --data-dir DIR      preference store and persistent files\n"
           "  --gallery-dir DIR   where the gallery saves and picks\n"
           "  --preset-link URL   show the look of a shared link and offer to keep it as a preset\n"
           "  --help, --version\n";
}

// Expects the arguments without the program name, which would be reported as an unknown option.
// When an option is repeated, the later value replaces the earlier one.
HostOptions::Result HostOptions::parse(const std::vector<std::string>& arguments) {
    Result result;
    HostOptions& o = result.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Takes the next argument whatever it looks like, so "--script --headless" names a file
        // "--headless". At the end of the list it returns false and leaves the index alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string v;
        // Only records the message; the check at the end of the loop body does the returning.
        auto fail = [&](const std::string& why) { result.error = "vortelle: " + why; };
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--fullscreen") o.fullscreen = true;
        else if (arg == "--headless") o.headless = true;
        else if (arg == "--size") {
            int w = 0, h = 0;
            if (!value(v) || !parseSize(v, w, h)) fail("--size needs WxH, for example 540x1170");
            else if (!sizeInRange(w, h))
                fail("--size " + v + " is out of range: each side must be " + std::to_string(WindowOptions::minimumSide) +
                     " to " + std::to_string(WindowOptions::maximumSide) + " pixels");
            else o.width = w, o.height = h;
        } else if (arg == "--frames") {
            long long n = 0;
            // Zero is accepted; a negative count is not.
            if (!value(v) || !parseNumber(v, n) || n < 0) fail("--frames needs a whole number of frames");
            else o.frames = n;
        } else if (arg == "--fixed-dt") {
            double s = 0;
            // Written as a negated range so that a NaN, which strtod reads from "-nan", is refused
            // too. 0 is refused and 1 accepted.
            if (!value(v) || !parseNumber(v, s) || !(s > 0 && s <= 1)) fail("--fixed-dt needs seconds between 0 and 1");
            else o.fixedDt = s;
        } else if (arg == "--seed") {
            std::uint64_t n = 0;
            if (!value(v) || !parseNumber(v, n)) fail("--seed needs a whole number");
            else o.seed = n;
        } else if (arg == "--script") {
            // The value goes straight into the field, so an empty argument has to be caught
            // afterwards.
            if (!value(o.scriptFile) || o.scriptFile.empty()) fail("--script needs a file");
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotFile) || o.screenshotFile.empty()) fail("--screenshot needs a file");
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) fail("--data-dir needs a folder");
        } else if (arg == "--gallery-dir") {
            if (!value(o.galleryDir) || o.galleryDir.empty()) fail("--gallery-dir needs a folder");
        } else if (arg == "--preset-link") {
            if (!value(o.presetLink) || o.presetLink.empty()) fail("--preset-link needs a link");
        } else {
            fail("unknown option " + arg + " (see --help)");
        }
        // On an error the options still hold what was read before it.
        if (!result.error.empty()) return result;
    }
    return result;
}
