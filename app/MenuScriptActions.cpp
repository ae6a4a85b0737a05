/*
 * Looks up the settings menu on the canvas afresh on each call and leaves the work on rows to
 * MenuRowDriver. A change is tried first, and the row is searched for only after a refusal, to
 * tell a missing row from a value it does not take.
 */
#include "app/MenuScriptActions.h"

#include "menu/MenuRowDriver.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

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

bool MenuScriptActions::controlCentre(Host& host, const std::string& section, const std::string& label, Vector2& at) {
    // The name is joined here only to be split again at its first slash, so a section key must not
    // contain one.
    GameObject* row = findRow(host, section + "/" + label);
    if (!row) return false;
    // The answer is ignored; the call has to come before the rectangles below are read.
    UiSystem::isOverInterface({0, 0});  // lays every tree out for the window as it is now
    for (GameObject* child : row->children()) {
        auto* rect = child->getComponent<RectTransform>();
        // The first child that passes these tests is taken as the control.
        if (child->destroyed() || !child->activeSelf() || !rect || child->name() == "ParamName") continue;
        at = {rect->rect.x + rect->rect.width * 0.5f, rect->rect.y + rect->rect.height * 0.5f};
        return true;
    }
    return false;
}

GameObject* MenuScriptActions::findRow(Host& host, const std::string& sectionAndLabel) {
    size_t slash = sectionAndLabel.find('/');
    GameObject* canvas = host.find("Canvas");
    auto* menu = canvas ? canvas->getComponent<UIStateMachineFluid>() : nullptr;
    if (!menu || slash == std::string::npos) return nullptr;
    // "Background/Type" has its slash at index 10, which gives "Background" and "Type"; a further
    // slash would stay in the label.
    return MenuRowDriver::findRow(*menu, sectionAndLabel.substr(0, slash), sectionAndLabel.substr(slash + 1));
}
