// The desktop app: opens the preference store, the window and its GL context, builds the scenes and
// runs the host loop until the window closes, --frames is reached or a script quits. Owns every
// platform service for the life of the process.
#pragma once
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/Host.h"
#include "platform/engine/HostOptions.h"

class PreferenceStore;
class Window;

class VortelleApp {
public:
    explicit VortelleApp(HostOptions options);
    ~VortelleApp();
    int run();  // the process exit code

private:
    bool pollEvents();
    void render();
    void present();
    bool writeScreenshot();

    HostOptions options;
    SystemClock clock;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Window> window;
    std::unique_ptr<Host> host;
    std::vector<unsigned char> lastFrame;  // the last displayed frame, kept for --screenshot
    long long mainSceneFrames = 0;
};
