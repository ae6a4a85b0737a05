// The fluid's frame cost at 1080 × 2340 portrait with the built-in default settings and one finger
// moving, on the real passes and on a floor: the very same sequence of passes on the same targets
// drawn with a trivial copy shader that reads each pass's main input at the pass's output size.
// Every (resolution, shader) pair is its own simulation on one host; all are warmed first, then
// measured in turns frame by frame, so a busy machine or lazy shader compilation weighs on every
// figure alike. Prints one line per "Resolution", then the default (1536) last:
//   frame_ms <x> floor_ms <y> ratio <x/y>
// Options: --profile (per-pass costs, each pass finished on its own, above the summary);
//          --effects all (bloom, sunrays, flare and chromatic aberration on; above the last line, what
//          each adds alone at 1536); --frames N.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/PassProfiler.h"
#include "platform/gpu/Screen.h"
#include "platform/resources/Resources.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/BuiltinGradients.h"
#include "simulation/NavierStokesSim.h"
#include "tests/gpu/GpuTestContext.h"

namespace {
constexpr int screenWidth = 1080, screenHeight = 2340;
constexpr int warmupFrames = 30;
constexpr double frameSeconds = 1.0 / 60.0;

struct Options {
    int frames = 200;
    bool profile = false;
    bool effects = false;  // --effects all
};

// The texture each pass mainly reads: what its copy must sample to do the same memory work.
const std::map<std::string, std::string>& mainInputs() {
    static const std::map<std::string, std::string> inputs = {
        {"DISPLAY", "uSource"}, {"SPLAT", "uTarget"}, {"ADVECTION", "uSource"}, {"DIVERGENCE", "uVelocity"},
        {"CURL", "uVelocity"}, {"VORTICITY", "uVelocity"}, {"PRESSURE", "uPressure"},
        {"GRADIENT_SUBTRACT", "uVelocity"}, {"CLEAR", "uTexture"}, {"SUNRAY_MASK", "uTexture"},
        {"SUNRAY_SHADER", "uTexture"}, {"BLOOM_BLUR_SHADER", "uTexture"}, {"BLOOM_FINAL_SHADER", "uTexture"},
        {"BLOOM_PREFILTER_SHADER", "uTexture"}, {"FLAREPRE", "uSource"}, {"FLAREDOWN", "uSource"},
        {"FLAREUP", "uSource"}, {"FLAREFINAL", "_HighTex"}, {"BORDER", "uSource"}, {"BLUR", "uTexture"},
        {"RESAMPLE", "uSource"}};
    return inputs;
}

Shader copyShader() {
    std::vector<std::pair<std::string, std::string>> passes;
    for (const auto& name : NavierStokesSim::passNames()) {
        const std::string& input = mainInputs().at(name);
        passes.emplace_back(name, "in vec2 vUv;\nout vec4 fragColor;\nuniform sampler2D " + input +
                                      ";\nvoid main() { fragColor = texture(" + input + ", vUv); }\n");
    }
    return Shader(passes);
}

// One simulation of the bench: its own settings document, the shared host, a shader (null: real).
struct Run {
    int resolution = 0;
    bool floor = false;
    const char* only = nullptr;  // with --effects all: an extra run with just this effect, or "none"
    NavierStokesSettings settings;
    NavierStokesSim* sim = nullptr;
    std::vector<double> warmup;  // milliseconds of the first frames, which pay llvmpipe's lazy compiles
    std::vector<double> times;   // milliseconds per measured frame

    void setCurrent(const char* section, const char* name, const nlohmann::ordered_json& value) {
        (*settings.settingsObj)["sections"][section][name]["current"] = value;
    }
};

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

class Bench {
public:
    explicit Bench(const Options& options) : options(options), floorShader(copyShader()), host(clock) {
        host.setFixedFrameDelta(frameSeconds);
        Screen::setOverride(screenWidth, screenHeight);
        Scene& scene = host.addScene("Main");
        scene.createObject("Plane").addComponent<DisplayPlane>();
        for (int resolution : {1024, 2048, 1536})
            for (bool floor : {false, true}) add(scene, resolution, floor);
        if (options.effects)
            for (const char* only : {"none", "Bloom", "Sunrays", "Flare", "Chromatic Abb."}) add(scene, 1536, false, only);
        scene.activate();
        step();  // start steps: every simulation builds its targets
        for (auto& run : runs) run->sim->enabled = false;  // from here on the bench drives the frame steps
    }

    void measure() {
        for (int i = 0; i < warmupFrames; ++i) round(false);
        for (int i = 0; i < options.frames; ++i) round(true);
    }

    // Extra rounds with every pass finished on its own; one table per run, real and floor.
    void profile() {
        std::map<Run*, PassProfiler> profiles;
        int frames = std::max(20, options.frames / 4);
        for (int i = 0; i < frames; ++i) {
            step();
            for (auto& run : runs) {
                PassProfiler::install(&profiles[run.get()]);
                frame(*run);
                PassProfiler::install(nullptr);
            }
        }
        for (auto& run : runs) print(*run, profiles[run.get()], frames);
    }

    // How much the first frames cost over the measured median: what a short warm-up leaves in.
    void printWarmup() const {
        for (auto& run : runs) {
            if (run->warmup.size() < 10) continue;
            std::printf("warmup resolution %d %s first_ms %.2f frames_2_to_10_ms %.2f measured_ms %.2f\n", run->resolution,
                        run->floor ? "floor" : (run->only ? run->only : "real"), run->warmup[0],
                        median({run->warmup.begin() + 1, run->warmup.begin() + 10}), median(run->times));
        }
    }

    // Frame cost as fixed part plus a part per dye pixel (least squares over the resolutions).
    void printScaling() const {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (auto& run : runs) {
            if (run->floor || run->only) continue;
            const RenderTarget& dye = run->sim->density->Get();
            double x = dye.width() * static_cast<double>(dye.height()) / 1e6, y = median(run->times);
            n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        std::printf("scaling fixed_ms %.2f per_dye_megapixel_ms %.2f\n", (sy - slope * sx) / n, slope);
    }

    void summary() const {
        printWarmup();
        printScaling();
        const Run* last[2] = {};
        for (auto& run : runs) {
            if (run->floor || run->only) continue;
            const Run& base = floorOf(*run);
            const RenderTarget& dye = run->sim->density->Get();
            double x = median(run->times), y = median(base.times);
            std::printf("resolution %d dye %dx%d frame_ms %.2f floor_ms %.2f ratio %.2f\n", run->resolution, dye.width(),
                        dye.height(), x, y, x / y);
            if (run->resolution == 1536) last[0] = run.get(), last[1] = &base;
        }
        if (last[0]) {
            double x = median(last[0]->times), y = median(last[1]->times);
            if (options.effects) printEffectCosts(x);
            std::printf("frame_ms %.2f floor_ms %.2f ratio %.2f\n", x, y, x / y);
        }
        std::fflush(stdout);
    }

private:
    // What each effect adds to the frame without effects; `all` is the frame with every one on.
    void printEffectCosts(double all) const {
        double none = 0;
        for (auto& run : runs)
            if (run->only && std::strcmp(run->only, "none") == 0) none = median(run->times);
        for (auto& run : runs)
            if (run->only && std::strcmp(run->only, "none") != 0)
                std::printf("effect %s adds_ms %.2f\n", run->only, median(run->times) - none);
        std::printf("effect all adds_ms %.2f\n", all - none);
    }

    void add(Scene& scene, int resolution, bool floor, const char* only = nullptr) {
        auto run = std::make_unique<Run>();
        run->resolution = resolution;
        run->floor = floor;
        run->only = only;
        run->settings.settingsObj = std::make_unique<NavierStokesSettings::Json>(
            NavierStokesSettings::Json::parse(Resources::text("settingsAndroid").value()));
        run->setCurrent("Fluid", "Resolution", {{"name", std::to_string(resolution)}, {"value", resolution}});
        if (options.effects)
            for (const char* section : {"Bloom", "Sunrays", "Flare", "Chromatic Abb."})
                run->setCurrent(section, "Enabled", !only || std::strcmp(section, only) == 0);
        GameObject& object = scene.createObject("Fluid " + std::to_string(resolution) + (floor ? " floor" : "") +
                                                (only ? std::string(" ") + only : ""));
        run->sim = &object.addComponent<NavierStokesSim>();
        run->sim->Settings = &run->settings;
        run->sim->myGradients = BuiltinGradients::all();
        if (floor) run->sim->NavierStokesSimShader = &floorShader;
        runs.push_back(std::move(run));
    }

    const Run& floorOf(const Run& real) const {
        for (auto& run : runs)
            if (run->floor && run->resolution == real.resolution) return *run;
        return real;
    }

    // Advances the host's clock and time (the simulations are disabled, so it draws nothing).
    void step() {
        clock.advance(frameSeconds);
        host.runFrame();
    }

    // One frame of every run, in turns; the starting run rotates so none always goes first.
    void round(bool keep) {
        step();
        ++rounds;
        for (size_t k = 0; k < runs.size(); ++k) {
            Run& run = *runs[(k + rounds) % runs.size()];
            double ms = frame(run);
            (keep ? run.times : run.warmup).push_back(ms);
        }
    }

    // The finger's splats (a fixed step's work) and the frame step, finished: milliseconds.
    double frame(Run& run) {
        float a = rounds * 0.05f;
        finger.previousPosition = {540 + 300 * std::cos(a - 0.05f), 1170 + 600 * std::sin(a - 0.05f)};
        finger.currentPosition = {540 + 300 * std::cos(a), 1170 + 600 * std::sin(a)};
        Graphics::finish();
        auto start = std::chrono::steady_clock::now();
        run.sim->Splat(finger, "default");
        run.sim->update();
        Graphics::finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    static void print(const Run& run, const PassProfiler& profiler, int frames) {
        std::printf("profile resolution %d %s\n", run.resolution, run.floor ? "floor" : "real");
        double total = 0;
        for (const auto& [key, cost] : profiler.costs) {
            double perFrame = cost.milliseconds / frames;
            total += perFrame;
            std::printf("  %-24s %5dx%-5d calls/frame %5.1f  ms/call %6.3f  ms/frame %7.3f\n", key.pass.c_str(), key.width,
                        key.height, double(cost.calls) / frames, cost.milliseconds / cost.calls, perFrame);
        }
        std::printf("  %-24s %43s %7.3f\n", "sum", "", total);
    }

    Options options;
    Shader floorShader;  // outlives the floor simulations' materials
    ManualClock clock;
    Host host;
    std::vector<std::unique_ptr<Run>> runs;
    Finger finger;
    long rounds = 0;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--profile") options.profile = true;
        else if (arg == "--effects" && i + 1 < argc && std::strcmp(argv[i + 1], "all") == 0) options.effects = true, ++i;
        else if (arg == "--frames" && i + 1 < argc) options.frames = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "frame_bench: unknown option %s\n", arg.c_str());
            std::exit(2);
        }
    }
    return options;
}
}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    GpuTestContext::ensure();
    Bench bench(options);
    bench.measure();
    if (options.profile) bench.profile();
    bench.summary();
    return 0;
}
