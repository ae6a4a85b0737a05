// The GL context's life beyond the app's control. A browser may take the WebGL context away (a
// phone short of memory, a page long in the background) and give it back empty: every texture,
// framebuffer and program is gone while the app's objects still hold their names. The web host
// loop asks lost() and runs no frames meanwhile; once the context is back it calls restore(), which
// gives every GL object its contents again under its old name (programs relinked, render targets
// and the pool's targets remade black, pictures uploaded again, the shared objects and the
// interface's device objects made anew), so the fluid starts afresh while everything else carries
// on. On the desktop the context is never lost; restore() still works there, which tests use.
// Main thread only.
#pragma once
#include <functional>

class GpuContext {
public:
    // Web: the browser has taken the context and not yet given it back. Desktop: never.
    static bool lost();
    // Web: the context came back and restore() has not run since. Desktop: never.
    static bool restorePending();
    // Web: starts following the page canvas's context loss and restore. Desktop: nothing.
    static void watch();

    // Remakes the contents of every GL object (see above), then calls the listeners in the order
    // they were added.
    static void restore();

    // Called by restore() after the platform's own objects, for owners outside platform/gpu.
    // Returns an id for removeListener().
    static int addListener(std::function<void()> listener);
    static void removeListener(int id);

    // Whether textures keep a copy of their pixels, to upload again after a loss: on in a
    // browser, off on the desktop (tests switch it on to exercise restore()).
    static bool keepsPictures();
    static void setKeepsPictures(bool keep);

private:
    static void prepare();  // backend: what the platform does before the objects are filled
};
