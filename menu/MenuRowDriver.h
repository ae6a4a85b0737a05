// Acts on a menu row through its own control, exactly as a user's change would: the control's
// value, then its event and the menu's handler. The script player's `menu` events come through
// here (app/MenuScriptActions), and so do the tests. Rows are found by section key and label.
// Main thread only; a check box, a list or a preset action rebuilds the menu inside the call.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class GameObject;
class UIStateMachineFluid;

class MenuRowDriver {
public:
    // The live row whose SectionName is `section` and whose "ParamName" label reads `label`; the
    // shared-look offer's name row counts while the offer is shown.
    static GameObject* findRow(const UIStateMachineFluid& menu, const std::string& section, const std::string& label);

    // A number for a slider (the parameter's value), true/false for a check box, an option text for
    // a list, a position for an image selector, "#RRGGBB" for a colour, "click" for a button, a
    // text for the preset name. False when no such row exists or the value does not fit its control.
    static bool act(UIStateMachineFluid& menu, const std::string& section, const std::string& label,
                    const nlohmann::json& value);
    // What the row's control takes, for a message: "a number", "a preset name with more than spaces"...
    static std::string takes(const GameObject& row);
};
