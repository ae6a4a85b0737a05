// The script player's actions on the running app: touches and taps go through the touch facility
// as SDL events (the same path a real screen takes), keys through the app's key handling, menu
// events through the menu's own rows, screenshots at the end of the frame.
#pragma once
#include <functional>
#include <string>

#include "app/ScriptActions.h"

union SDL_Event;

class AppScriptActions : public ScriptActions {
public:
    std::function<void(const SDL_Event&)> dispatchEvent;   // as if polled
    std::function<void(const std::string&)> pressKey;      // "F12", "Escape", ...
    std::function<void(const std::string&)> takeScreenshot;
    std::function<std::string(const std::string&, const std::string&, const nlohmann::json&)> actOnMenu;
    std::function<void()> quitApp;
    std::function<void(int, int)> resizeWindow;

    void touch(int id, TouchPhase phase, float x, float y) override;
    void tap(float x, float y) override;
    void mouse(TouchPhase phase, bool rightButton, float x, float y) override;
    void key(const std::string& name) override;
    std::string menu(const std::string& section, const std::string& label, const nlohmann::json& value) override;
    void screenshot(const std::string& path) override;
    void resize(int width, int height) override;
    void quit() override;
};
