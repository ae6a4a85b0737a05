/*
 * Finds a menu row by section and caption, then lets the first control found on it decide how the
 * JSON value is checked and applied. The change goes through the control itself, so its event
 * carries it on to the menu. The child names and component types must match those that
 * MenuSceneFactory gives the rows.
 */
#include "menu/MenuRowDriver.h"

#include "menu/ColorChooser.h"
#include "menu/ImageSelector.h"
#include "menu/SectionName.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "settings/JsonReader.h"
#include "settings/NavierStokesSettings.h"

namespace {
// Null both when the child is missing and when it lacks the component, so one test is enough to
// rule out a kind of row.
template <class T>
T* control(const GameObject& row, const char* child) {
    GameObject* object = row.findChild(child);
    return object ? object->getComponent<T>() : nullptr;
}

bool setSlider(UIStateMachineFluid& menu, Slider& slider, const std::string& section, const std::string& label,
               const nlohmann::json& value) {
    if (!value.is_number() || !menu.Settings) return false;
    const auto* param = menu.Settings->parameter(section, label);
    float from = JsonReader::toFloat(JsonReader::member(param, "from"));
    float to = JsonReader::toFloat(JsonReader::member(param, "to"));
    // The slider runs from 0 to 1, so the value is mapped from the parameter's own range: from 10
    // to 30, a value of 15 becomes 0.25.
    slider.setValue(UIStateMachineFluid::translateRange(from, to, 0, 1, value.get<float>()));
    return true;
}

bool setColor(ColorChooser& chooser, const nlohmann::json& value) {
    // A value that is not a string ends as "no colour", like text that does not parse.
    auto color = value.is_string() ? Color::parseHtml(value.get<std::string>()) : std::nullopt;
    if (!color) return false;
    if (!chooser.colorPicker) {
        // Without a picker the chooser takes the colour directly, which still updates the swatch
        // and calls the handler.
        chooser.selectedColor(*color);
        return true;
    }
    // As a user: open the picker from this row, move it, close it.
    chooser.onClickChooseColor();
    // The call above has pointed onColorChanged at this chooser, so the colour comes back through
    // selectedColor().
    chooser.colorPicker->setColor(*color);
    if (GameObject* panel = chooser.colorPicker->gameObject().parent()) {
        if (auto* animator = panel->getComponent<PanelAnimator>()) animator->hide();
        else panel->setActive(false);
    }
    return true;
}

// Also the last resort of act(): a row without the field and the button is refused here.
bool typeName(const GameObject& row, const nlohmann::json& value) {
    auto* field = control<TextField>(row, "InputField");
    auto* accept = control<Button>(row, "Accept");
    if (!field || !accept || !value.is_string()) return false;
    field->setText(value.get<std::string>());
    if (!accept->interactable) return false;  // an empty name cannot be saved
    accept->click();
    return true;
}
}  // namespace

GameObject* MenuRowDriver::findRow(const UIStateMachineFluid& menu, const std::string& section, const std::string& label) {
    // The menu's rows, then the row of the shared-look offer while it is up.
    for (GameObject* holder : {menu.contentWrapper, menu.lookPanel}) {
        if (!holder || (holder == menu.lookPanel && !holder->activeSelf())) continue;
        for (GameObject* row : holder->children()) {
            // A rebuild can leave destroyed rows among the children, and their section and caption
            // may equal those of a live row.
            if (row->destroyed()) continue;
            // Headings have no SectionName and the contact row has no "ParamName" label, so
            // neither can be found.
            auto* name = row->getComponent<SectionName>();
            auto* caption = control<Label>(*row, "ParamName");
            if (name && caption && name->sectionName == section && caption->text == label) return row;
        }
    }
    return nullptr;
}

// Tests the controls in the same order as act(); keep the two in step, or the message will
// describe another control than the one that acts.
std::string MenuRowDriver::takes(const GameObject& row) {
    if (control<Slider>(row, "Slider")) return "a number";
    if (control<Toggle>(row, "Toggle")) return "true or false";
    if (control<Dropdown>(row, "Dropdown")) return "the text of one of its options";
    if (control<ImageSelector>(row, "Selector")) return "a picture's position";
    if (control<ColorChooser>(row, "ChoosenColor")) return "a colour as \"#RRGGBB\"";
    if (control<Button>(row, "Ok")) return "\"click\"";
    if (control<TextField>(row, "InputField")) return "a preset name with more than spaces";
    return "nothing";
}

bool MenuRowDriver::act(UIStateMachineFluid& menu, const std::string& section, const std::string& label,
                        const nlohmann::json& value) {
    GameObject* row = findRow(menu, section, label);
    if (!row) return false;
    if (auto* slider = control<Slider>(*row, "Slider")) return setSlider(menu, *slider, section, label, value);
    if (auto* toggle = control<Toggle>(*row, "Toggle")) {
        if (!value.is_boolean()) return false;
        // Setting the value may rebuild the menu, so the row is not touched after this.
        toggle->setIsOn(value.get<bool>());
        return true;
    }
    if (auto* dropdown = control<Dropdown>(*row, "Dropdown"))
        return value.is_string() && dropdown->selectText(value.get<std::string>());
    // Only a JSON integer counts as a position: 2 is accepted, 2.0 is refused.
    if (auto* selector = control<ImageSelector>(*row, "Selector"))
        return value.is_number_integer() && selector->select(value.get<int>());
    if (auto* chooser = control<ColorChooser>(*row, "ChoosenColor")) return setColor(*chooser, value);
    if (auto* button = control<Button>(*row, "Ok")) {
        if (value != "click") return false;
        button->click();
        return true;
    }
    return typeName(*row, value);
}
