// Change handlers: each finds its parameter again from the control's row (the "ParamName" label
// and the row's SectionName), writes the document, saves, and for check boxes and lists rebuilds.
#include "menu/UIStateMachineFluid.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/NavierStokesSettings.h"

// Turns a change of a menu control into a change of the settings document. Slider, toggle,
// dropdown and colour handlers take the parameter and section names from the control's parent row,
// look up the node, and leave without writing when there is no row or the node is not an object.
// They then write under "current" and save; the first three also pass the change on to the running
// components. Buttons carry no value and are told apart by their caption.
void UIStateMachineFluid::sliderValueChanged(Slider& slider) {
    // Runs on every frame of a drag: the row's names are read once.
    GameObject* row = slider.gameObject().parent();
    if (!row) return;
    std::string paramName = rowParamName(*row), sectionName = rowSectionName(*row);
    Json* param = paramNode(sectionName, paramName);
    if (!param || !param->is_object()) return;
    float from = JsonReader::toFloat(JsonReader::member(param, "from"));
    float to = JsonReader::toFloat(JsonReader::member(param, "to"));
    // Linear between the two ends: with from 2, to 10 and the slider at 0.25, current becomes 4.
    float current = from + (to - from) * slider.value();
    JsonWriter::set(*param, {"current"}, current);
    // Comes after the write because the autopilot's speed is read back through Settings, not
    // passed in.
    applySliderEffects(paramName, sectionName);
    // Only a value changed: the presets are not serialised again.
    if (Settings) Settings->saveValue(sectionName, paramName, true);
    // The slider's row is not rebuilt, so its number is refreshed here.
    if (GameObject* value = row->findChild("ParamValue"))
        if (auto* label = value->getComponent<Label>())
            label->text = displayRounding(JsonReader::toFloat(JsonReader::member(param, "current")));
}

void UIStateMachineFluid::toggleValueChanged(Toggle& toggle) {
    GameObject* row = toggle.gameObject().parent();
    if (!row) return;
    std::string paramName = rowParamName(*row), sectionName = rowSectionName(*row);
    Json* param = paramNode(sectionName, paramName);
    if (!param || !param->is_object()) return;
    JsonWriter::set(*param, {"current"}, toggle.isOn());
    saveValue(sectionName, paramName);
    applyToggleEffects(paramName, sectionName, toggle.isOn());
    // Last, since it rebuilds the rows, including the one this toggle belongs to.
    createMenuItems();
}

void UIStateMachineFluid::dropdownValueChanged(Dropdown& dropdown) {
    GameObject* row = dropdown.gameObject().parent();
    if (!row) return;
    std::string paramName = rowParamName(*row), sectionName = rowSectionName(*row);
    std::string text = dropdown.selectedText();
    // The preset list is kept outside "sections", and presetChosen saves and rebuilds by itself,
    // hence the early return.
    if (sectionName == "Presets" && paramName == "Choose ...") {
        presetChosen(text);
        return;
    }
    Json* param = paramNode(sectionName, paramName);
    if (!param || !param->is_object()) return;
    JsonWriter::set(*param, {"current", "name"}, text);
    // The name alone is not enough: the matching entry's value is copied beside it before saving.
    setValue(*param, text, false);
    saveValue(sectionName, paramName);
    applyDropdownEffects(paramName);
    createMenuItems();
}

// Looks the name up in "all" and copies that entry's value to "current". Without a match the old
// value stays, which loadPreset relies on for a preset no longer listed. Among entries of the same
// name the last one wins.
void UIStateMachineFluid::setValue(Json& param, const std::string& name, bool isPreset) {
    const Json* all = JsonReader::member(&param, "all");
    for (const Json& entry : JsonReader::elements(all)) {
        const Json* entryName = JsonReader::member(&entry, "name");
        if (!entryName || optionText(*entryName) != name) continue;
        // JSON values are copied whole here, so the preset's copy never shares a node with "all".
        const Json* value = JsonReader::member(&entry, "value");
        JsonWriter::set(param, {"current", "value"}, value ? *value : Json());
    }
}

// The caption is the label on the first child, compared whole, so "Load image" does not count as
// "Load" and goes on to applyButtonEffects. Rewording a caption therefore changes what its button
// does.
void UIStateMachineFluid::buttonValueChanged(Button& button) {
    const auto& children = button.gameObject().children();
    Label* caption = children.empty() ? nullptr : children.front()->getComponent<Label>();
    if (!caption) return;
    if (caption->text == "Load") loadPreset();
    else if (caption->text == "Restore") restoreBuiltInPresets();
    else if (caption->text == "Share") shareLook();
    else applyButtonEffects(caption->text);
}

void UIStateMachineFluid::gradientChanged(int index, const std::string& paramName) {
    Json* root = document();
    if (!root) return;
    // The index is stored as text, so 3 becomes "3".
    JsonWriter::set(*root, {"sections", "Color", paramName, "current", "index"}, std::to_string(index));
    saveValue("Color", paramName);
}

void UIStateMachineFluid::colorChanged(Color color, GameObject& colorChooser) {
    GameObject* row = colorChooser.parent();
    const std::string sectionName = row ? rowSectionName(*row) : std::string();
    const std::string paramName = row ? rowParamName(*row) : std::string();
    // A missing row ends up as a null node, so the next check covers both cases.
    Json* param = row ? paramNode(sectionName, paramName) : nullptr;
    if (!param || !param->is_object()) return;
    JsonWriter::set(*param, {"current"}, color.toHtmlRGB());
    saveValue(sectionName, paramName);
}
