// The desktop loop: frames back to back on the main thread; runFrame() paces them.
#include "platform/engine/Host.h"

void Host::run() {
    while (!quitRequested) runFrame();
    if (finished) finished();
}
