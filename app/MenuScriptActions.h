// The script player's `menu` events: finds the settings menu on the object "Canvas" of the
// running host and acts on the row named by section key and label through the row's own control
// (MenuRowDriver). The app assigns act() to AppScriptActions::actOnMenu. Main thread only.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class GameObject;
class Host;
struct Vector2;

class MenuScriptActions {
public:
    // Empty when done; "names no menu row" when there is no menu or no such row; otherwise why the
    // row's control does not take the value.
    static std::string act(Host& host, const std::string& section, const std::string& label, const nlohmann::json& value);
    // The middle of the row's control (the first of its children after the "ParamName" label)
    // as laid out for the window now, window pixels; false when there is no such row.
    static bool controlCentre(Host& host, const std::string& section, const std::string& label, Vector2& at);
    // The live row named "Section/Label" (the interface probe's names for rows); null when none.
    static GameObject* findRow(Host& host, const std::string& sectionAndLabel);
};
