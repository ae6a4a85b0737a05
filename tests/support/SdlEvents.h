// SDL events as the desktop's event loop hands them on, built for tests that feed the touch
// facility or the interface through the same handlers the app uses. Positions are window pixels
// (top-left origin) for the mouse, and 0..1 of the window for fingers, as SDL gives them.
#pragma once
#include <SDL2/SDL.h>

class SdlEvents {
public:
    // SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP of `button` (SDL_BUTTON_LEFT, ...).
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT);
    // SDL_MOUSEMOTION with the mask of buttons held (SDL_BUTTON_LMASK, ...; 0: none).
    static SDL_Event mouseMotion(int x, int y, Uint32 heldButtons = 0);
    // SDL_FINGERDOWN, SDL_FINGERMOTION or SDL_FINGERUP of one finger of touch device `touchId`.
    static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID fingerId = 0, SDL_TouchID touchId = 1);
};
