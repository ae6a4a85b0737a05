#include "app/AppScriptActions.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/input/TouchInput.h"

void AppScriptActions::touch(int id, TouchPhase phase, float x, float y) {
    auto inputPhase = phase == TouchPhase::Down ? TouchInput::Phase::Down
                      : phase == TouchPhase::Move ? TouchInput::Phase::Move
                                                  : TouchInput::Phase::Up;
    if (dispatchEvent) dispatchEvent(TouchInput::scriptedTouch(inputPhase, id, {x, y}));
}

void AppScriptActions::tap(float x, float y) {
    if (!dispatchEvent) return;
    for (const SDL_Event& event : TouchInput::scriptedTap({x, y})) dispatchEvent(event);
}

void AppScriptActions::key(const std::string& name) {
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN || !dispatchEvent) {
        if (pressKey) pressKey(name);
        return;
    }
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    dispatchEvent(event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    dispatchEvent(event);
}

void AppScriptActions::text(const std::string& typed) {
    if (!dispatchEvent) return;
    // SDL hands long input over in pieces that fit its event, each ending on a whole character.
    const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    for (size_t begin = 0; begin < typed.size();) {
        size_t end = std::min(typed.size(), begin + room);
        while (end < typed.size() && end > begin && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) --end;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        typed.copy(event.text.text, end - begin, begin);
        dispatchEvent(event);
        begin = end;
    }
}

std::string AppScriptActions::tapRow(const std::string& section, const std::string& label) {
    Vector2 at;
    if (!findRowControl || !findRowControl(section, label, at)) return "names no menu row";
    tap(at.x, at.y);
    return "";
}

std::string AppScriptActions::menu(const std::string& section, const std::string& label, const nlohmann::json& value) {
    return actOnMenu ? actOnMenu(section, label, value) : "names no menu row";
}

void AppScriptActions::screenshot(const std::string& path) {
    if (takeScreenshot) takeScreenshot(path);
}

void AppScriptActions::quit() {
    if (quitApp) quitApp();
}
