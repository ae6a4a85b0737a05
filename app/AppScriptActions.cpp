/*
 * Turns script events into calls of callbacks that the app assigns beforehand. Pointer events are
 * built as SDL events and handed to dispatchEvent, so they take the same route as polled input;
 * the other actions pass their arguments straight on. An unset callback makes its action do
 * nothing, except that menu then answers with an error text.
 */
#include "app/AppScriptActions.h"

#include <cmath>

#include "platform/gpu/Window.h"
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

void AppScriptActions::mouse(TouchPhase phase, bool rightButton, float x, float y) {
    if (!dispatchEvent) return;
    // SDL gives the mouse in window coordinates; a HiDPI drawable has more pixels.
    float scale = Window::instance() ? Window::instance()->pixelsPerPoint() : 1.0f;
    SDL_Event event{};
    // With a scale of 2, drawable pixel 301 gives 150.5, which lround takes to 151.
    int wx = int(std::lround(x / scale)), wy = int(std::lround(y / scale));
    // A move carries no button, so rightButton has no effect here.
    if (phase == TouchPhase::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.x = wx;
        event.motion.y = wy;
    } else {
        event.type = phase == TouchPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = rightButton ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        event.button.state = phase == TouchPhase::Down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = wx;
        event.button.y = wy;
    }
    dispatchEvent(event);
}

void AppScriptActions::key(const std::string& name) {
    if (pressKey) pressKey(name);
}

std::string AppScriptActions::menu(const std::string& section, const std::string& label, const nlohmann::json& value) {
    // An empty string would count as success, so an unset callback has to answer with a text for
    // the script to fail.
    return actOnMenu ? actOnMenu(section, label, value) : "names no menu row";
}

void AppScriptActions::screenshot(const std::string& path) {
    if (takeScreenshot) takeScreenshot(path);
}

void AppScriptActions::resize(int width, int height) {
    if (resizeWindow) resizeWindow(width, height);
}

void AppScriptActions::quit() {
    if (quitApp) quitApp();
}
