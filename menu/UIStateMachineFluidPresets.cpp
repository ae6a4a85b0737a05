// Presets: the block at the top of the menu, choosing (remembers only), loading (replaces the live
// sections) and saving under a name (replaces in place or appends).
#include "menu/UIStateMachineFluid.h"

#include "menu/InputAccept.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"

void UIStateMachineFluid::createPresetSection(Json& section, GameObject& sectionGO, const std::string& sectionName) {
    createHeadline(sectionName, &sectionGO);
    if (Json* choose = JsonWriter::walk(section, {"Choose ..."}))
        createParameterSectionDropdown(*choose, sectionGO, "Choose ...", sectionName);
    createButtonSection(sectionGO, "Load Preset", sectionName, "Load");
    createPresetInput(sectionGO);
}

void UIStateMachineFluid::createPresetInput(GameObject& sectionGO) {
    if (!inputObj) return;
    GameObject& row = namedRow(*inputObj, sectionGO, "Save as ...");
    GameObject* field = row.findChild("InputField");
    auto* accept = field ? field->getComponent<InputAccept>() : nullptr;
    if (!accept) return;
    accept->wire();
    accept->handler = [this](const std::string& name) { savePreset(name); };
}

void UIStateMachineFluid::presetChosen(const std::string& name) {
    Json* root = document();
    Json* choose = root ? JsonWriter::walk(*root, {"Presets", "Choose ..."}) : nullptr;
    if (!choose || !choose->is_object()) return;
    JsonWriter::set(*choose, {"current", "name"}, name);
    setValue(*choose, name, true);
    save();
    createMenuItems();
}

void UIStateMachineFluid::loadPreset() {
    Json* root = document();
    const Json* value = JsonReader::at(root, {"Presets", "Choose ...", "current", "value"});
    if (!value || !value->is_object()) {
        // Loading nothing must not empty every setting.
        Log::write("The chosen preset has no values; nothing loaded");
        return;
    }
    Json copy = *value;
    JsonWriter::set(*root, {"sections"}, std::move(copy));
    if (Settings) Settings->repairValues();  // a shared or old preset may hold broken values
    save();
    if (NavierStokesSim* sim = simulation()) sim->resChanged();
    if (Settings) Settings->refreshAutopilot();
    createMenuItems();
}

void UIStateMachineFluid::savePreset(const std::string& presetName) {
    Json* root = document();
    if (!root) return;
    Json entry = {{"name", presetName}, {"value", JsonReader::member(root, "sections") ? (*root)["sections"] : Json::object()}};
    Json* all = JsonWriter::walk(*root, {"Presets", "Choose ...", "all"});
    if (!all) return;
    if (all->is_null()) *all = Json::array();
    if (!all->is_array()) return;
    bool replaced = false;
    for (Json& preset : *all) {
        if (JsonReader::equals(JsonReader::member(&preset, "name"), presetName)) {
            preset = entry;
            replaced = true;
        }
    }
    if (!replaced) all->push_back(std::move(entry));
    save();
    createMenuItems();
}
