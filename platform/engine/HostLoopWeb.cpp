// The browser loop: the page's animation frames call one frame each, since the page's only thread
// must return to the browser between frames. run() does not return: the browser owns the loop from
// here on (Emscripten unwinds the C++ stack, so whatever the caller keeps must live on the heap).
// A page that sets Module.vortelleStepping runs frames only when asked, through
// Module._vortelle_run_frames(n) once it heard "Started", and hears "Idle" once they are done: tests step exactly as many
// frames as they mean to, whatever the machine's speed.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <exception>
#include <string>

#include "platform/engine/Host.h"
#include "platform/gpu/GpuContext.h"
#include "platform/sys/Log.h"
#include "platform/sys/PageHooks.h"

namespace {
int framesAllowed = -1;  // frames the page still allows; -1: as many as come

// A page in the background runs nothing (browsers pause its animation frames anyway, but not in
// every case: a page in a hidden iframe, or one a test steps). Module.vortelleFrames counts the
// frames that ran.
EM_JS(int, vortelle_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, vortelle_count_frame, (), { Module['vortelleFrames'] = (Module['vortelleFrames'] || 0) + 1; });

bool runnable() {
    if (vortelle_page_hidden() || GpuContext::lost()) return false;
    if (GpuContext::restorePending()) {
        try {
            GpuContext::restore();
        } catch (const std::exception& error) {
            Log::write(std::string("The graphics could not be made again: ") + error.what());
        }
    }
    return true;
}

void frame(void* argument) {
    auto* host = static_cast<Host*>(argument);
    // Animation frames come at the display's rate; a lower target frame rate skips some of them.
    int fps = host->targetFrameRate();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, fps > 0 && fps <= 40 ? 2 : 1);
    if (framesAllowed == 0) return;
    // Idle: skip animation frames until the idle rate or an event asks for one.
    if (host->idle && framesAllowed < 0 && host->secondsSinceFrameStart() < 1.0 / host->idleFrameRate &&
        !(host->eventsPending && host->eventsPending()))
        return;
    if (!host->quitting() && runnable()) {
        host->runFrame();
        vortelle_count_frame();
    }
    if (host->quitting()) {
        emscripten_cancel_main_loop();
        if (host->finished) host->finished();
        PageHooks::notify("Finished");
    }
    if (framesAllowed > 0 && --framesAllowed == 0) PageHooks::notify("Idle");
}
}  // namespace

// Only a stepped page's: a free-running one would stop after `count` frames.
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_run_frames(int count) {
    if (count > 0 && framesAllowed >= 0) framesAllowed += count;
}

void Host::run() {
    if (EM_ASM_INT({ return Module['vortelleStepping'] ? 1 : 0; })) framesAllowed = 0;
    GpuContext::watch();
    // The page's handlers queue SDL's events as they come; one waiting ends an idle pause.
    if (!eventsPending)
        eventsPending = [] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; };
    PageHooks::notify("Started");
    emscripten_set_main_loop_arg(frame, this, 0, true);
}
