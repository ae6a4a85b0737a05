// The desktop loop: frames back to back on the main thread; runFrame() paces them. While idle the
// pause between frames is a wait for SDL's next event, so a touch ends it at once.
#include <SDL2/SDL.h>

#include <cmath>

#include "platform/engine/Host.h"

void Host::run() {
    if (!waitForEvents)
        waitForEvents = [](double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000))); };
    while (!quitRequested) runFrame();
    if (finished) finished();
}
