#include "app/VortelleApp.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/SceneBuilder.h"
#include "media/MediaShortcuts.h"
#include "app/MenuScriptActions.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioEngine.h"
#include "platform/gpu/Shader.h"
#include "platform/gpu/Window.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/media/PictureLoad.h"
#include "platform/resources/Resources.h"
#include "platform/input/TouchInput.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "platform/sys/PageHooks.h"
#include "platform/sys/Random.h"
#include "platform/ui/Button.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/ui/UiProbe.h"
#include "platform/ui/UiSystem.h"
#include "simulation/NavierStokesSim.h"

#include <stb_image_write.h>

namespace {
// The desktop shows this beside the window's title and in the task switcher.
void setWindowIcon(Window& window) {
    if (!Window::showsIcon()) return;
    auto bytes = Resources::imageBytes("Icon");
    auto icon = bytes ? ImageFile::decode(*bytes, 0, 4) : std::nullopt;
    if (!icon || !window.setIcon(icon->width, icon->height, icon->pixels)) Log::write("Window icon not found");
}
}  // namespace

VortelleApp::VortelleApp(HostOptions hostOptions) : options(std::move(hostOptions)) {}

VortelleApp::~VortelleApp() {
    audioDevice.reset();  // the audio thread stops before anything it reads goes
    Button::setClickFeedback(nullptr);  // it points at a component of the scene
    host.reset();         // components go before the services they use
    touch.reset();
    ui.reset();
    // The global pointer is cleared before the engine behind it is destroyed.
    AudioEngine::setCurrent(nullptr);
    audio.reset();
    window.reset();
    store.reset();
    // SDL shuts down last, after the window and the audio device that are built on it.
    SDL_Quit();
}

bool VortelleApp::openServices() {
    if (options.seed) Random::seed(*options.seed);
    gallery = options.galleryDir.empty() ? std::make_unique<Gallery>() : std::make_unique<Gallery>(options.galleryDir);
    store = std::make_unique<PreferenceStore>(options.dataDir.empty() ? DataFolder::defaultPath()
                                                                      : std::filesystem::path(options.dataDir));
    PreferenceStore::setInstance(store.get());
    try {
        WindowOptions windowOptions;
        windowOptions.width = options.width.value_or(0);
        windowOptions.height = options.height.value_or(0);
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.headless = options.headless;
        window = std::make_unique<Window>(windowOptions);
        setWindowIcon(*window);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vortelle: %s\n", error.what());
        return false;
    }
    ui = std::make_unique<UiSystem>();
    ui->init(window->sdlWindow(), window->glContext());
    touch = std::make_unique<TouchInput>();
    audio = std::make_unique<AudioEngine>();
    AudioEngine::setCurrent(audio.get());
    // Headless runs stay silent unless a driver is asked for (tests use SDL's disk driver).
    // A deterministic run (--fixed-dt) renders its sound in step with the engine's clock.
    if (!options.headless || std::getenv("SDL_AUDIODRIVER"))
        audioDevice = std::make_unique<AudioDevice>(*audio, options.fixedDt.has_value());
    return true;
}

int VortelleApp::run() {
    SceneServices services;
    if (!options.scriptFile.empty()) {
        std::string error;
        auto events = ScriptPlayer::load(options.scriptFile, error);
        if (!events) {
            std::fprintf(stderr, "vortelle: %s\n", error.c_str());
            return 2;
        }
        services.script = std::move(*events);
    }
    if (!openServices()) return 1;

    host = std::make_unique<Host>(clock);
    host->setFixedFrameDelta(options.fixedDt);
    PictureLoad::setInStep(options.fixedDt.has_value());  // pictures show at the same frame on any machine
    host->pollEvents = [this] { return pollEvents(); };
    host->render = [this] { render(); };
    host->present = [this] { present(); };
    touch->connect(*host);

    scriptActions.dispatchEvent = [this](const SDL_Event& event) { dispatch(event); };
    scriptActions.pressKey = [this](const std::string& name) { pressKey(name); };
    scriptActions.findRowControl = [this](const std::string& section, const std::string& label, Vector2& at) {
        return MenuScriptActions::controlCentre(*host, section, label, at);
    };
    scriptActions.takeScreenshot = [this](const std::string& path) { pendingScreenshots.push_back(path); };
    scriptActions.quitApp = [this] { host->quit(); };
    scriptActions.resizeWindow = [this](int w, int h) { window->setSize(w, h); };
    scriptActions.actOnMenu = [this](const std::string& section, const std::string& label, const nlohmann::json& value) -> std::string {
        return MenuScriptActions::act(*host, section, label, value);
    };
    UiProbe::setFinder([this](const std::string& name) { return MenuScriptActions::findRow(*host, name); });
    services.audio = audio.get();
    services.gallery = gallery.get();
    services.scriptActions = &scriptActions;
    services.presetLink = options.presetLink;
    SceneBuilder::buildLoadingScene(*host, std::move(services));

    host->finished = [this] { exitCode = finish(); };
    host->run();
    return exitCode;
}

// Flushes the preferences first, so they are written out whichever code is returned. A script
// failure (2) is checked before a missing or failed screenshot (1) and wins over it.
int VortelleApp::finish() {
    store->flush();
    if (GameObject* script = host->find("Script"))
        if (auto* player = script->getComponent<ScriptPlayer>(); player && !player->failure().empty()) {
            std::fprintf(stderr, "vortelle: %s\n", player->failure().c_str());
            return 2;
        }
    if (!options.screenshotFile.empty()) {
        if (lastFrame.empty()) {
            std::fprintf(stderr, "vortelle: no frame was displayed, so no screenshot was written\n");
            return 1;
        }
        if (!writePng(options.screenshotFile, lastFrame)) return 1;
    }
    return 0;
}

bool VortelleApp::pollEvents() {
    if (audioDevice) audioDevice->catchUp(host->time().time);
    SDL_Event event;
    bool hadEvents = false;
    while (SDL_PollEvent(&event)) {
        hadEvents = true;
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        dispatch(event);
    }
    // Frames count from the first one in which the main scene's components run.
    mainSceneLive = SceneBuilder::mainSceneStarted(*host);
    idlePacing.update(*host, hadEvents);
    if (options.frames && mainSceneLive && mainSceneFrames >= *options.frames) return false;
    return true;
}

void VortelleApp::dispatch(const SDL_Event& event) {
    // The interface is offered the key first, and pressKey only gets what it leaves. Repeats of a
    // held key skip this block, so they never trigger a shortcut.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        const char* name = SDL_GetKeyName(event.key.keysym.sym);
        if (!(ui && ui->handleEvent(event))) pressKey(name ? name : "");
        return;
    }
    if (event.type == SDL_DROPFILE) {
        if (event.drop.file) MediaShortcuts::dropFile(event.drop.file);
        // SDL hands the path of a dropped file over to the receiver of the event, which has to
        // free it.
        SDL_free(event.drop.file);
        return;
    }
    // The touch facility sees every press, also those the interface takes: such fingers still
    // count (the menu button stays, the music keeps its second line) but stir nothing.
    bool takenByInterface = ui && ui->handleEvent(event);
    if (touch) touch->handleEvent(event, takenByInterface);
}

void VortelleApp::pressKey(const std::string& name) {
    if (MediaShortcuts::pressKey(name)) return;  // F12, F10, F9, and the open picture picker's keys
    if (name == "F11") window->toggleFullscreen();
    if (name == "Escape" && !(ui && ui->closeOpenList())) toggleMenu();  // an open list closes alone
    if (name == "F1")  // as the menu's "Help": the menu closes for it
        if (GameObject* canvas = host->find("Canvas"))
            if (auto* menu = canvas->getComponent<UIStateMachineFluid>()) menu->openTutorial();
}

void VortelleApp::toggleMenu() {
    // Esc does what the menu button does, even while the button is hidden.
    GameObject* camera = host->find("Main Camera");
    auto* sim = camera ? camera->getComponent<NavierStokesSim>() : nullptr;
    // Until buildInterface has given the simulation its button, there is nothing to click and the
    // key has no effect.
    auto* button = sim && sim->menuButton ? sim->menuButton->getComponent<Button>() : nullptr;
    if (button) button->click();
}

void VortelleApp::render() {
    SceneBuilder::render(*host, window->width(), window->height());
    host->postRender();  // a recording takes the view without the interface
    if (ui) ui->draw();
}

void VortelleApp::present() {
    if (mainSceneLive && ++mainSceneFrames == 1) PageHooks::notify("FirstFrame");
    bool last = host->quitting() || (options.frames && mainSceneFrames >= *options.frames);
    if (!pendingScreenshots.empty() || (!options.screenshotFile.empty() && (last || !options.frames))) {
        auto pixels = window->readPixels();
        for (const auto& path : pendingScreenshots) writePng(path, pixels);
        pendingScreenshots.clear();
        if (!options.screenshotFile.empty()) lastFrame = std::move(pixels);
    }
    window->swap();
    // The first fluid frame compiled only the passes it drew; the others follow, a few a frame.
    if (mainSceneFrames >= 1) Shader::compileAhead(2);
    if (afterFrame) afterFrame();
}

bool VortelleApp::writePng(const std::string& path, const std::vector<unsigned char>& rgba) const {
    int w = window->width(), h = window->height();
    // The pixels must fit the window's present size, four bytes each; after a resize since the
    // reading, the rows would be cut at the wrong places. The cast makes the product a size_t, so
    // it is not computed in int.
    if (rgba.size() != static_cast<size_t>(w) * h * 4) return false;
    // The window is opaque: write RGB so the picture has no alpha channel.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    // i steps over four bytes and j over three: the second pixel goes from bytes 4 to 6 to bytes 3
    // to 5, and byte 7, its alpha, is dropped.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    // The last argument is the length of a row in bytes; rows are packed without padding, so 800
    // pixels take 2400.
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        std::fprintf(stderr, "vortelle: could not write %s\n", path.c_str());
        return false;
    }
    return true;
}
