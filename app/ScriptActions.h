// What a scripted event does in the running app; the app implements it over the touch facility,
// the menu, the screenshot writer and the host.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

class ScriptActions {
public:
    enum class TouchPhase { Down, Move, Up };
    virtual ~ScriptActions() = default;
    // Coordinates are window pixels with the origin at the top left.
    virtual void touch(int id, TouchPhase phase, float x, float y) = 0;
    virtual void tap(float x, float y) = 0;
    // The mouse, as SDL reports it: a button's press and release (left or right), or a move.
    virtual void mouse(TouchPhase phase, bool rightButton, float x, float y) {}
    virtual void key(const std::string& name) = 0;
    // Acts through the row's own control. Empty when done; otherwise what went wrong, as the end
    // of a sentence that begins with the script line ("names no menu row", or why the row
    // refused the value).
    virtual std::string menu(const std::string& section, const std::string& label, const nlohmann::json& value) = 0;
    virtual void screenshot(const std::string& path) = 0;
    virtual void resize(int width, int height) = 0;  // the window, as a user's drag or a rotation would
    virtual void quit() = 0;
};
