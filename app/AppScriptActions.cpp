#include "app/AppScriptActions.h"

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
    if (pressKey) pressKey(name);
}

std::string AppScriptActions::menu(const std::string& section, const std::string& label, const nlohmann::json& value) {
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
