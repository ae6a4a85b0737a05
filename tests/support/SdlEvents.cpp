/*
 * Builds SDL events by hand: `type` shares storage with the first field of each union member, so
 * setting it also tags the button, motion or finger data written after it.
 */
#include "support/SdlEvents.h"

SDL_Event SdlEvents::mouseButton(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event SdlEvents::mouseMotion(int x, int y, Uint32 heldButtons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = heldButtons;
    return e;
}

SDL_Event SdlEvents::finger(Uint32 type, float x, float y, SDL_FingerID fingerId, SDL_TouchID touchId) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touchId;
    e.tfinger.fingerId = fingerId;
    // Stored as given, not scaled to the window.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
