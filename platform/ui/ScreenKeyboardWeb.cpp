#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstring>

#include "platform/ui/ScreenKeyboard.h"

namespace {
bool typingWanted = false;

// The page's glue (vortelle-page.js) also focuses the input inside a touch's own handler, which
// some phones require before they show a keyboard.
EM_JS(void, vortelle_text_entry, (int on), {
    Module['vortelleTextWanted'] = !!on;
    var entry = document.getElementById('text-entry');
    if (!entry) return;
    if (on) entry.focus({preventScroll: true});
    else entry.blur();
});

void pushKey(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    event.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&event);
}
}  // namespace

void ScreenKeyboard::want(bool typing) {
    if (typing == typingWanted) return;
    typingWanted = typing;
    vortelle_text_entry(typing ? 1 : 0);
}

// Text typed into the page's input, UTF-8; split on character boundaries into SDL's text events.
extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_type_text(const char* text) {
    size_t length = std::strlen(text), start = 0;
    while (start < length) {
        size_t end = start;
        SDL_Event event{};
        const size_t room = sizeof(event.text.text) - 1;
        while (end < length) {
            size_t next = end + 1;
            while (next < length && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            if (next - start > room) break;
            end = next;
        }
        if (end == start) break;  // a character longer than an event: not UTF-8
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, text + start, end - start);
        SDL_PushEvent(&event);
        start = end;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_erase_text() {
    pushKey(SDL_KEYDOWN);
    pushKey(SDL_KEYUP);
}
