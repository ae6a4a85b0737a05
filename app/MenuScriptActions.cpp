#include "app/MenuScriptActions.h"

#include "menu/MenuRowDriver.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/Host.h"
#include "platform/sys/Log.h"

bool MenuScriptActions::act(Host& host, const std::string& section, const std::string& label, const nlohmann::json& value) {
    GameObject* canvas = host.find("Canvas");
    auto* menu = canvas ? canvas->getComponent<UIStateMachineFluid>() : nullptr;
    if (!menu) return false;
    if (MenuRowDriver::act(*menu, section, label, value)) return true;
    if (MenuRowDriver::findRow(*menu, section, label))
        Log::write("Menu row " + section + " / " + label + " does not take " + value.dump());
    return false;
}
