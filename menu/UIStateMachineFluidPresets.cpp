// Presets: the block at the top of the menu, choosing (remembers only), loading (replaces the live
// sections), saving under a name (appends; replaces in place once the user agrees) and restoring
// the presets the app ships with.
#include "menu/UIStateMachineFluid.h"

#include "media/MediaMessage.h"
#include "menu/InputAccept.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/sys/Log.h"
#include "platform/sys/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelAnimator.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/NavierStokesSettings.h"
#include "settings/PresetValue.h"
#include "settings/SettingsDocument.h"

void UIStateMachineFluid::createPresetSection(Json& section, GameObject& sectionGO, const std::string& sectionName) {
    createHeadline(sectionName, &sectionGO);
    // If the document has no chooser, only the list is left out; the buttons and the name field
    // are still built.
    if (Json* choose = JsonWriter::walk(section, {"Choose ..."}))
        createParameterSectionDropdown(*choose, sectionGO, "Choose ...", sectionName);
    createButtonSection(sectionGO, "Load Preset", sectionName, "Load");
    createPresetInput(sectionGO);
    createButtonSection(sectionGO, "Share look", sectionName, "Share");
    createButtonSection(sectionGO, "Built-in presets", sectionName, "Restore");
}

void UIStateMachineFluid::createPresetInput(GameObject& sectionGO) {
    if (!inputObj) return;
    GameObject& row = namedRow(*inputObj, sectionGO, "Save as ...");
    GameObject* field = row.findChild("InputField");
    auto* accept = field ? field->getComponent<InputAccept>() : nullptr;
    if (!accept) return;
    accept->wire();
    // The handler holds this object's address, so it must not be called after the object is gone.
    // keepLook passes names on to savePreset too, so both ways in follow the same rules.
    accept->handler = [this](const std::string& name) { savePreset(name); };
}

// The chosen preset is held complete, whichever form it was stored in.
void UIStateMachineFluid::holdChosenComplete(Json& choose) {
    if (const Json* value = JsonReader::at(&choose, {"current", "value"}); value && value->is_object())
        JsonWriter::set(choose, {"current", "value"}, PresetValue::expand(*value, SettingsDocument::builtInSections()));
}

void UIStateMachineFluid::presetChosen(const std::string& name) {
    Json* root = document();
    Json* choose = root ? JsonWriter::walk(*root, {"Presets", "Choose ..."}) : nullptr;
    if (!choose || !choose->is_object()) return;
    JsonWriter::set(*choose, {"current", "name"}, name);
    setValue(*choose, name, true);
    holdChosenComplete(*choose);
    save();
    createMenuItems();
}

void UIStateMachineFluid::loadPreset() {
    endLookPreview(true);  // a preset chosen over a shown look: the look is left, not kept aside
    // What the list holds under the chosen name now: the preset may have been saved over or
    // restored since it was chosen. A name no longer in the list loads the copy taken then.
    Json* root = document();
    if (Json* choose = root ? JsonWriter::walk(*root, {"Presets", "Choose ..."}) : nullptr)
        if (auto name = JsonReader::toText(JsonReader::at(choose, {"current", "name"}))) {
            setValue(*choose, *name, true);
            holdChosenComplete(*choose);
        }
    const Json* value = JsonReader::at(root, {"Presets", "Choose ...", "current", "value"});
    if (!value || !value->is_object()) {
        // Loading nothing must not empty every setting.
        Log::write("The chosen preset has no values; nothing loaded");
        return;
    }
    loadSections(PresetValue::expand(*value, SettingsDocument::builtInSections()));
}

void UIStateMachineFluid::loadSections(const Json& value, bool repair) {
    Json* root = document();
    if (!root) return;
    Json copy = value;
    JsonWriter::set(*root, {"sections"}, std::move(copy));
    // Saved and announced: the simulation rebuilds, the autopilot takes the preset's values and
    // this menu rebuilds its rows (settingsChanged).
    if (Settings) Settings->sectionsReplaced(repair);
}

namespace {
using Json = UIStateMachineFluid::Json;

Json* presetList(Json* root) { return root ? JsonWriter::walk(*root, {"Presets", "Choose ...", "all"}) : nullptr; }

bool hasPreset(const Json* all, const std::string& name) {
    for (const Json& preset : JsonReader::elements(all))
        if (JsonReader::equals(JsonReader::member(&preset, "name"), name)) return true;
    return false;
}

// Every entry named as `entry` is replaced by it, at its place; without one it goes last.
void putPreset(Json& all, const Json& entry) {
    // A null list becomes an empty array first, since the next test would turn it away; a list of
    // another type is left as it is.
    if (all.is_null()) all = Json::array();
    if (!all.is_array()) return;
    const Json* name = JsonReader::member(&entry, "name");
    bool replaced = false;
    // The loop does not stop at the first match: with A, B, A in the list, a new A replaces both
    // and nothing is appended.
    for (Json& preset : all) {
        if (JsonReader::equals(JsonReader::member(&preset, "name"), name)) {
            preset = entry;
            replaced = true;
        }
    }
    if (!replaced) all.push_back(entry);
}
}  // namespace

void UIStateMachineFluid::savePreset(const std::string& presetName) {
    // Outer spaces do not make a different preset: " Sea " is compared and stored as "Sea".
    std::string name = Text::trimmed(presetName);
    if (name.empty()) {
        Log::write("A preset name needs more than spaces; nothing saved");
        return;
    }
    // Without a panel to ask with, an existing preset is replaced straight away. Otherwise saving
    // pauses here and goes on in answerReplace.
    if (hasPreset(presetList(document()), name) && confirmPanel) {
        askBeforeReplacing(name);
        return;
    }
    storePreset(name);
}

void UIStateMachineFluid::storePreset(const std::string& name) {
    endLookPreview(true);  // saved while a shared look is shown: that look is chosen
    Json* root = document();
    Json* all = presetList(root);
    if (!all) return;
    // Only what differs from the built-in values: thousands of presets stay small.
    const Json* sections = JsonReader::member(root, "sections");
    putPreset(*all, Json{{"name", name}, {"value", PresetValue::compact(sections ? *sections : Json::object(),
                                                                      SettingsDocument::builtInSections())}});
    // The list shows what was just saved, so "Load" brings it back.
    if (Json* choose = JsonWriter::walk(*root, {"Presets", "Choose ..."})) {
        JsonWriter::set(*choose, {"current", "name"}, name);
        setValue(*choose, name, true);
        holdChosenComplete(*choose);
    }
    save();
    createMenuItems();
    MediaMessage::show("Saved \"" + name + "\"");
}

void UIStateMachineFluid::askBeforeReplacing(const std::string& name) {
    // Holds the name until the answer. keepLook also reads it after savePreset: empty means that
    // no question is open.
    pendingPresetName = name;
    if (GameObject* question = confirmPanel->findChild("Question"))
        if (auto* label = question->getComponent<Label>())
            label->text = "Replace the preset \"" + name + "\" with the current settings?";
    if (auto* animator = confirmPanel->getComponent<PanelAnimator>()) animator->show();
    else confirmPanel->setActive(true);
}

void UIStateMachineFluid::answerReplace(bool replace) {
    std::string name = std::move(pendingPresetName);
    pendingPresetName.clear();
    if (replaceAskedForLook && !replace) endLookPreview(false);
    replaceAskedForLook = false;
    if (confirmPanel)
        if (auto* animator = confirmPanel->getComponent<PanelAnimator>()) animator->hide();
    if (replace && !name.empty()) storePreset(name);
}

void UIStateMachineFluid::restoreBuiltInPresets() {
    Json* all = presetList(document());
    if (!all) return;
    Json shipped = SettingsDocument::builtInDefault();
    // The shipped ones come back as they were; the user's own presets stay.
    std::string names;
    for (const Json& preset : JsonReader::elements(JsonReader::at(&shipped, {"Presets", "Choose ...", "all"})))
        if (JsonReader::member(&preset, "name") && JsonReader::member(&preset, "value")) {
            putPreset(*all, preset);
            names += (names.empty() ? "" : ", ") + optionText(preset["name"]);
        }
    save();
    createMenuItems();
    MediaMessage::show(names.empty() ? "No built-in presets to restore" : "Restored the built-in presets " + names);
}
