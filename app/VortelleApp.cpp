#include "app/VortelleApp.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/SceneBuilder.h"
#include "platform/gpu/Window.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

#include <stb_image_write.h>

namespace {
std::filesystem::path defaultDataDir() {
    char* path = SDL_GetPrefPath("Vortelle", "Vortelle");
    std::filesystem::path dir = path ? path : ".vortelle";
    SDL_free(path);
    return dir;
}
}  // namespace

VortelleApp::VortelleApp(HostOptions hostOptions) : options(std::move(hostOptions)) {}

VortelleApp::~VortelleApp() {
    host.reset();  // components go before the services they use
    window.reset();
    store.reset();
    SDL_Quit();
}

int VortelleApp::run() {
    if (options.seed) Random::seed(*options.seed);
    store = std::make_unique<PreferenceStore>(options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir));
    PreferenceStore::setInstance(store.get());

    try {
        WindowOptions windowOptions;
        windowOptions.width = options.width.value_or(0);
        windowOptions.height = options.height.value_or(0);
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.headless = options.headless;
        window = std::make_unique<Window>(windowOptions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vortelle: %s\n", error.what());
        return 1;
    }

    host = std::make_unique<Host>(clock);
    host->setFixedFrameDelta(options.fixedDt);
    host->pollEvents = [this] { return pollEvents(); };
    host->render = [this] { render(); };
    host->present = [this] { present(); };
    SceneBuilder::buildLoadingScene(*host);

    host->run();
    store->flush();
    if (!options.screenshotFile.empty() && !writeScreenshot()) return 1;
    return 0;
}

bool VortelleApp::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) window->toggleFullscreen();
    }
    if (options.frames && SceneBuilder::mainSceneStarted(*host) && mainSceneFrames >= *options.frames) return false;
    return true;
}

void VortelleApp::render() {
    SceneBuilder::render(*host, window->width(), window->height());
}

void VortelleApp::present() {
    if (SceneBuilder::mainSceneStarted(*host)) ++mainSceneFrames;
    if (!options.screenshotFile.empty()) lastFrame = window->readPixels();
    window->swap();
}

bool VortelleApp::writeScreenshot() {
    int w = window->width(), h = window->height();
    if (lastFrame.size() != static_cast<size_t>(w) * h * 4) {
        std::fprintf(stderr, "vortelle: no frame was displayed, so no screenshot was written\n");
        return false;
    }
    // The window is opaque: write RGB so the picture has no alpha channel.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0, j = 0; i < lastFrame.size(); i += 4, j += 3) {
        rgb[j] = lastFrame[i];
        rgb[j + 1] = lastFrame[i + 1];
        rgb[j + 2] = lastFrame[i + 2];
    }
    if (!stbi_write_png(options.screenshotFile.c_str(), w, h, 3, rgb.data(), w * 3)) {
        std::fprintf(stderr, "vortelle: could not write %s\n", options.screenshotFile.c_str());
        return false;
    }
    return true;
}
