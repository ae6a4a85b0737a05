// GL objects and resident memory of the real app through many window sizes: the app runs headless
// in this process (the same scenes, menu and services as `vortelle --headless`), settles at its first
// size, is resized through many distinct sizes a few frames apart, as a user dragging a window's
// corner does, then goes back to the first size and idles. Prints one line per phase:
//   <phase> gl_objects <n> rss_mb <m>
// and at the end the growth from settled to idle. Frames are paced by a fixed step of 0.02 s, so the
// pool's 5-second sweeps come at the same frames on any machine.
// Options: --effects (bloom, sunrays and flare on), --sizes N (default 60), --frames-per-size N (3).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/VortelleApp.h"
#include "platform/gpu/GlObjects.h"
#include "platform/gpu/Screen.h"
#include "platform/gpu/Window.h"

namespace fs = std::filesystem;

namespace {
constexpr int firstWidth = 454, firstHeight = 960;
constexpr double frameSeconds = 0.02;
constexpr int settleFrames = 300;   // 6 s: start-up, the first sweeps
constexpr int idleFrames = 1500;    // 30 s back at the first size: several sweeps

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    std::size_t objects = 0;
    double rss = 0;
};

Sample sample() { return {GlObjects::liveCount(), residentMb()}; }

void print(const char* phase, const Sample& s) { std::printf("%-16s gl_objects %5zu rss_mb %7.1f\n", phase, s.objects, s.rss); }

// A size of step i: widths and heights walk different strides so no two steps repeat one.
void sizeOf(int i, int& w, int& h) {
    w = 320 + (i * 37) % 900;
    h = 400 + (i * 53) % 700;
}
}  // namespace

int main(int argc, char** argv) {
    bool effects = false;
    int sizes = 60, framesPerSize = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--effects")) effects = true;
        else if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc) sizes = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames-per-size") && i + 1 < argc) framesPerSize = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: resize_bench [--effects] [--sizes N] [--frames-per-size N]\n");
            return 2;
        }
    }
    const fs::path folder = fs::temp_directory_path() / ("vortelle-resize-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    {
        std::ofstream script(folder / "script.jsonl");
        if (effects)
            script << "{\"t\": 0.1, \"menu\": [\"Bloom\", \"Enabled\"], \"set\": true}\n"
                      "{\"t\": 0.1, \"menu\": [\"Sunrays\", \"Enabled\"], \"set\": true}\n"
                      "{\"t\": 0.1, \"menu\": [\"Flare\", \"Enabled\"], \"set\": true}\n";
        script << "{\"t\": 0.2, \"touch\": \"down\", \"id\": 0, \"x\": 100, \"y\": 300}\n"
                  "{\"t\": 0.4, \"touch\": \"move\", \"id\": 0, \"x\": 300, \"y\": 500}\n"
                  "{\"t\": 0.6, \"touch\": \"up\", \"id\": 0}\n";
    }
    // Under X (say xvfb-run) the window really resizes; the offscreen driver keeps its first surface,
    // so headless the screen's size is set alongside, which is what every reader of it sees.
    const bool headless = !std::getenv("DISPLAY");
    HostOptions options;
    options.headless = headless;
    options.width = firstWidth;
    options.height = firstHeight;
    options.fixedDt = frameSeconds;
    options.seed = 1;
    options.scriptFile = (folder / "script.jsonl").string();
    options.dataDir = (folder / "data").string();
    options.galleryDir = (folder / "gallery").string();
    const long long resizeFrames = static_cast<long long>(sizes) * framesPerSize;
    options.frames = settleFrames + resizeFrames + idleFrames;

    Sample settled, resized, peak, idle;
    long long frame = 0;
    VortelleApp app(options);
    app.afterFrame = [&] {
        ++frame;
        Window* window = Window::instance();
        if (!window) return;
        if (frame == settleFrames) settled = sample();
        long long k = frame - settleFrames;
        if (k >= 0 && k < resizeFrames && k % framesPerSize == 0) {
            int w = 0, h = 0;
            sizeOf(static_cast<int>(k / framesPerSize), w, h);
            window->setSize(w, h);
            if (headless) Screen::setOverride(w, h);
        }
        if (k >= 0 && k <= resizeFrames) {
            Sample now = sample();
            if (now.objects > peak.objects) peak.objects = now.objects;
            if (now.rss > peak.rss) peak.rss = now.rss;
        }
        if (k == resizeFrames) {
            resized = sample();
            window->setSize(firstWidth, firstHeight);
            if (headless) Screen::clearOverride();
        }
        if (frame == *options.frames) idle = sample();
    };
    int code = app.run();
    fs::remove_all(folder);
    if (code != 0) {
        std::fprintf(stderr, "resize_bench: the app exited with %d\n", code);
        return 1;
    }
    std::printf("resize_bench: %d sizes, %d frames each, %s%s\n", sizes, framesPerSize,
                headless ? "headless" : "X window", effects ? ", bloom, sunrays, flare on" : "");
    print("settled", settled);
    print("peak_resizing", peak);
    print("after_resizes", resized);
    print("idle_30s", idle);
    std::printf("growth gl_objects %+ld rss %+.1f%%\n", long(idle.objects) - long(settled.objects),
                settled.rss > 0 ? 100.0 * (idle.rss - settled.rss) / settled.rss : 0.0);
    return 0;
}
