// The script player's actions on the running app: touches and taps go through the touch facility
// as SDL events (the same path a real screen takes), keys and typed text as SDL's key and text
// events (a key's press and release in the same frame, as a phone's keyboard sends them), menu
// events through the menu's own rows, screenshots at the end of the frame.
#pragma once
#include <functional>
#include <string>

#include "app/ScriptActions.h"
#include "platform/sys/Vector2.h"

union SDL_Event;

class AppScriptActions : public ScriptActions {
public:
    std::function<void(const SDL_Event&)> dispatchEvent;   // as if polled
    std::function<void(const std::string&)> pressKey;      // a name SDL does not know as a key
    // The middle of a menu row's control, window pixels; false when there is no such row.
    std::function<bool(const std::string&, const std::string&, Vector2&)> findRowControl;
    std::function<void(const std::string&)> takeScreenshot;
    std::function<std::string(const std::string&, const std::string&, const nlohmann::json&)> actOnMenu;
    std::function<void()> quitApp;
    std::function<void(int, int)> resizeWindow;

    void touch(int id, TouchPhase phase, float x, float y) override;
    void tap(float x, float y) override;
    void mouse(TouchPhase phase, bool rightButton, float x, float y) override;
    void key(const std::string& name) override;
    void text(const std::string& typed) override;
    std::string tapRow(const std::string& section, const std::string& label) override;
    std::string menu(const std::string& section, const std::string& label, const nlohmann::json& value) override;
    void screenshot(const std::string& path) override;
    void resize(int width, int height) override;
    void quit() override;
};
