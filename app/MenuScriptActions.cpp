#include "app/MenuScriptActions.h"

#include "menu/MenuRowDriver.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/Host.h"

std::string MenuScriptActions::act(Host& host, const std::string& section, const std::string& label,
                                   const nlohmann::json& value) {
    GameObject* canvas = host.find("Canvas");
    auto* menu = canvas ? canvas->getComponent<UIStateMachineFluid>() : nullptr;
    const std::string noRow = "names no menu row";
    if (!menu) return noRow;
    if (MenuRowDriver::act(*menu, section, label, value)) return "";
    GameObject* row = MenuRowDriver::findRow(*menu, section, label);
    if (!row) return noRow;
    return "sets the menu row " + section + " / " + label + " to what it does not take (" +
           MenuRowDriver::takes(*row) + ")";
}

GameObject* MenuScriptActions::findRow(Host& host, const std::string& sectionAndLabel) {
    size_t slash = sectionAndLabel.find('/');
    GameObject* canvas = host.find("Canvas");
    auto* menu = canvas ? canvas->getComponent<UIStateMachineFluid>() : nullptr;
    if (!menu || slash == std::string::npos) return nullptr;
    return MenuRowDriver::findRow(*menu, sectionAndLabel.substr(0, slash), sectionAndLabel.substr(slash + 1));
}
