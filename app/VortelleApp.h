// The desktop app: opens the preference store, the window and its GL context, the interface, the
// touch facility and the sound, builds the scenes and runs the host loop until the window closes,
// --frames is reached or a script quits. Owns every platform service for the life of the process.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppScriptActions.h"
#include "app/IdlePacing.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Host.h"
#include "platform/engine/HostOptions.h"

class PreferenceStore;
class Window;
class UiSystem;
class TouchInput;
class AudioEngine;
class AudioDevice;
class Gallery;
union SDL_Event;

class VortelleApp {
public:
    explicit VortelleApp(HostOptions options);
    ~VortelleApp();
    // The process exit code. In a browser it does not return: the page runs the frames, and the
    // app must live on the heap.
    int run();
    // Called after each shown frame, on the main thread; benchmarks resize the window and sample
    // memory there. Empty in the app.
    std::function<void()> afterFrame;

private:
    bool openServices();
    int finish();  // after the last frame: stores, reports a script failure, writes --screenshot
    bool pollEvents();
    void dispatch(const SDL_Event& event);
    void pressKey(const std::string& name);
    void toggleMenu();
    void render();
    void present();
    bool writePng(const std::string& path, const std::vector<unsigned char>& rgba) const;

    HostOptions options;
    SystemClock clock;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Window> window;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<TouchInput> touch;
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<AudioDevice> audioDevice;
    std::unique_ptr<Gallery> gallery;
    std::unique_ptr<Host> host;
    AppScriptActions scriptActions;
    IdlePacing idlePacing;
    std::string scriptFailure;
    std::vector<std::string> pendingScreenshots;  // written from the frame about to be shown
    std::vector<unsigned char> lastFrame;         // the last displayed frame, kept for --screenshot
    long long mainSceneFrames = 0;  // frames rendered with the main scene running
    bool mainSceneLive = false;
    bool quitRequested = false;
    int exitCode = 0;  // set by finish()
};
