// Building the rows: the rebuild, the section blocks, the show condition and the row builders.
#include "menu/UIStateMachineFluid.h"

#include <cmath>
#include <cstdio>

#include "menu/ColorChooser.h"
#include "menu/ImageSelector.h"
#include "menu/SectionName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/gpu/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTree.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/NavierStokesSettings.h"
#include "settings/SliderText.h"

namespace {
// Returns null when the child is missing or carries no Label, so a template without that part only
// loses its text and the row is still built.
Label* childLabel(const GameObject& row, const char* name) {
    GameObject* child = row.findChild(name);
    return child ? child->getComponent<Label>() : nullptr;
}

void setChildText(const GameObject& row, const char* name, const std::string& text) {
    if (Label* label = childLabel(row, name)) label->text = text;
}

// Same contract as childLabel, for the interactive parts: null means the row stays on screen but
// nothing is wired to it.
template <class T>
T* childControl(const GameObject& row, const char* name) {
    GameObject* child = row.findChild(name);
    return child ? child->getComponent<T>() : nullptr;
}

// The show condition's third test: the two values written as JSON text.
bool sameText(const nlohmann::ordered_json* a, const nlohmann::ordered_json* b) {
    // A null pointer is written as "null", so a value that is absent and a stored JSON null count
    // as equal here. dump() throws on strings that are not valid UTF-8, and such a pair counts as
    // different.
    try {
        return (a ? a->dump() : "null") == (b ? b->dump() : "null");
    } catch (const std::exception&) {
        return false;  // a text that is not valid UTF-8 cannot be written
    }
}
}  // namespace

// --- The rebuild -------------------------------------------------------------------------------

void UIStateMachineFluid::createMenuItems() {
    if (!hasStarted) {
        // The merge asks while the document loads; the image rows need the lists that start()
        // fills, and start() builds in any case.
        return;
    }
    // Both checks come before the old rows are touched: without a container or a document the
    // present rows stay, and the templates are not left switched on.
    Json* root = document();
    if (!contentWrapper || !root) return;
    // The templates are active for as long as copies are made from them; the matching call at the
    // end hides them again. A return added in between would leave them visible.
    setTemplatesActive(true);
    UiTree::removeChildren(*contentWrapper);
    // The note row went with the other rows, so the pointer would dangle. The "Resolution"
    // dropdown of "Fluid" asks for a new note further down.
    adaptedNoteRow = nullptr;

    // An inactive object that only lends its name: namedRow copies that name into each row as the
    // section key. The rows themselves become children of contentWrapper, not of this object.
    GameObject& presets = contentWrapper->scene().createObject("Presets", contentWrapper);
    presets.setActive(false);
    if (Json* presetNode = JsonWriter::walk(*root, {"Presets"})) createPresetSection(*presetNode, presets, "Presets");

    for (auto& [name, section] : JsonReader::members(JsonReader::member(root, "sections")).items()) {
        GameObject& anchor = contentWrapper->scene().createObject(name, contentWrapper);
        anchor.setActive(false);
        createSection(&section, anchor, name);
    }
    createContact();
    setTemplatesActive(false);
}

// Each template may be unset; the builder that needs it then returns without making a row.
void UIStateMachineFluid::setTemplatesActive(bool active) {
    for (GameObject* t : {sliderObj, headingObj, checkObj, dropdownObj, colorSelectionObj, contactObj, inputObj,
                          btnObj, imageSelectionObj})
        if (t) t->setActive(active);
}

// The node passed in is ignored; the section is looked up again by name, which gives the builders
// a node they can write to. The headline comes first, so a section that is not an object still
// gets its heading but no rows.
void UIStateMachineFluid::createSection(const Json*, GameObject& sectionGO, const std::string& sectionName) {
    createHeadline(sectionName, &sectionGO);
    Json* section = sectionNode(sectionName);
    if (!section || !section->is_object()) return;
    // Keys first: a builder never adds or removes parameters, but it does write into them.
    std::vector<std::string> keys;
    for (auto& [key, value] : section->items()) keys.push_back(key);
    for (const std::string& key : keys) {
        // This reference must stay valid through the whole builder call. ordered_json keeps an
        // object's members in a vector, so adding a key to the section meanwhile could move them
        // and leave the reference dangling.
        Json& param = (*section)[key];
        auto type = JsonReader::toText(JsonReader::member(&param, "type"));
        // A parameter without a readable type gets no row, and neither does one whose type matches
        // no branch below. A bool named "Force Touch" falls through all of them and stays out of
        // the menu as well.
        if (!type) continue;
        if (*type == "float") createParameterSectionSlider(param, sectionGO, key, sectionName);
        else if (*type == "bool" && key != "Force Touch") createParameterSectionCheckbox(param, sectionGO, key, sectionName);
        else if (*type == "list") createParameterSectionDropdown(param, sectionGO, key, sectionName);
        else if (*type == "imageList") createParameterSectionImageSelection(param, sectionGO, key, sectionName);
        else if (*type == "color") createParameterSectionColorSelection(param, sectionGO, key, sectionName);
        else if (*type == "button") {
            // The action text becomes the button's caption, while the parameter's key goes to the
            // row's "ParamName" label. Without an action the caption is empty.
            auto action = JsonReader::toText(JsonReader::member(&param, "action"));
            createButtonSection(sectionGO, key, sectionName, action.value_or(""));
        }
    }
}

void UIStateMachineFluid::createHeadline(const std::string& name, GameObject*) {
    if (!headingObj) return;
    // A plain copy without SectionName, because a heading stands for no parameter that a handler
    // would have to find.
    GameObject& row = copyRow(*headingObj);
    if (auto* label = row.getComponent<Label>()) label->text = name;
}

void UIStateMachineFluid::createContact() {
    if (contactObj) copyRow(*contactObj);
}

// Decides whether a parameter gets a row. Without a text in "showIfName" it is always shown;
// otherwise the named parameter of the same section must currently hold "showIfValue".
bool UIStateMachineFluid::showItem(const Json* section, const Json* param) const {
    const Json* nameNode = JsonReader::member(param, "showIfName");
    if (!nameNode || !nameNode->is_string()) return true;
    std::string name = nameNode->get<std::string>();
    // The name may be stored with quotation marks inside the string; they are dropped so that it
    // matches the plain key in the section.
    std::erase(name, '"');
    const Json* dep = JsonReader::member(JsonReader::member(section, name), "current");
    const Json* wanted = JsonReader::member(param, "showIfValue");
    const Json* depValue = JsonReader::member(dep, "value");
    // A list's "current" is an object, so its "value" is compared first. A plain "current", such
    // as a toggle's true, is compared as a whole on the next line.
    if (depValue && JsonReader::equals(depValue, wanted)) return true;
    if (dep && wanted && *dep == *wanted) return true;
    // Adds the case of a "current" that is null while "showIfValue" is absent: both are written as
    // "null" and the row is shown. When the named parameter has no "current" at all, the row stays
    // hidden.
    return dep && sameText(dep, wanted);
}

// --- Row plumbing ------------------------------------------------------------------------------

GameObject& UIStateMachineFluid::copyRow(GameObject& rowTemplate) {
    GameObject& row = UiTree::clone(rowTemplate, contentWrapper);
    // The widgets bind their own parts now, so a script can act on a row built this frame.
    if (auto* chooser = row.getComponentInChildren<ColorChooser>()) chooser->wire();
    if (auto* selector = row.getComponentInChildren<ImageSelector>()) selector->wire();
    return row;
}

// Returns null when the show condition fails, before anything is copied, so the builders must stop
// on null. The condition is evaluated only while rows are built; a row appears or disappears with
// the next rebuild.
GameObject* UIStateMachineFluid::parameterRow(GameObject& rowTemplate, const Json* param, GameObject& sectionGO,
                                              const std::string& paramName, const std::string& sectionName) {
    if (!showItem(sectionNode(sectionName), param)) return nullptr;
    return &namedRow(rowTemplate, sectionGO, paramName);
}

GameObject& UIStateMachineFluid::namedRow(GameObject& rowTemplate, const GameObject& sectionGO,
                                          const std::string& paramName) {
    GameObject& row = copyRow(rowTemplate);
    auto* section = row.getComponent<SectionName>();
    // A SectionName that came along with the template is reused, so the row does not end up with
    // two of them and an ambiguous key.
    if (!section) section = &row.addComponent<SectionName>();
    section->sectionName = sectionGO.name();
    setChildText(row, "ParamName", paramName);
    return row;
}

// The scale is read from the slider template, not from a built row, so it works in sections that
// have no slider.
void UIStateMachineFluid::takeSliderScale(GameObject& row) const {
    auto* own = row.getComponent<RectTransform>();
    auto* slider = sliderObj ? sliderObj->getComponent<RectTransform>() : nullptr;
    if (own && slider) own->scale = slider->scale;
}

UIStateMachineFluid::Json* UIStateMachineFluid::document() const {
    return Settings ? Settings->settingsObj.get() : nullptr;
}

// "Presets" sits at the top level of the document, every other section under "sections". The
// pointer leads into the live document, so look it up again after the sections have been replaced
// instead of keeping it.
UIStateMachineFluid::Json* UIStateMachineFluid::sectionNode(const std::string& sectionName) const {
    Json* root = document();
    if (!root) return nullptr;
    if (sectionName == "Presets") return JsonWriter::find(*root, {"Presets"});
    return JsonWriter::find(*root, {"sections", sectionName});
}

UIStateMachineFluid::Json* UIStateMachineFluid::paramNode(const std::string& sectionName, const std::string& paramName) const {
    Json* section = sectionNode(sectionName);
    return section ? JsonWriter::find(*section, {paramName}) : nullptr;
}

// The visible label doubles as the lookup key. Text that is translated, trimmed or decorated there
// would no longer lead back to the parameter in the document.
std::string UIStateMachineFluid::rowParamName(const GameObject& row) {
    Label* label = childLabel(row, "ParamName");
    return label ? label->text : std::string();
}

std::string UIStateMachineFluid::rowSectionName(const GameObject& row) {
    auto* section = row.getComponent<SectionName>();
    return section ? section->sectionName : std::string();
}

void UIStateMachineFluid::save() {
    if (Settings) Settings->saveSettings();
}

void UIStateMachineFluid::saveValue(const std::string& sectionName, const std::string& paramName) {
    if (Settings) Settings->saveValue(sectionName, paramName);
}

void UIStateMachineFluid::settingsChanged(const SettingsChange& change) {
    using Kind = SettingsChange::Kind;
    // The subscription is not tied to one settings object, so announcements from others are
    // dropped by comparing addresses.
    if (&change.source != Settings) return;
    // Only changes that can alter the set of rows cause a rebuild. Any other kind leaves the rows
    // in place, including the control the user is holding.
    if (change.kind == Kind::sectionsAdded || change.kind == Kind::reloaded || change.kind == Kind::sectionsReplaced)
        createMenuItems();
}

// --- Helpers ---------------------------------------------------------------------------------

float UIStateMachineFluid::translateRange(float oldMin, float oldMax, float newMin, float newMax, float oldValue) {
    // A range without width has no position on it; its start is the only sensible answer.
    if (oldMax == oldMin) return newMin;
    // Linear and not clamped. From 0.5..2.5 to 0..1, the value 1 gives 1 * 0.5 / 2 + 0 = 0.25, and
    // 3 gives 1.25. Swapping the two ranges turns 0.25 back into 1.
    return (newMax - newMin) * (oldValue - oldMin) / (oldMax - oldMin) + newMin;
}

std::string UIStateMachineFluid::displayRounding(float value) { return SliderText::shown(value); }

std::string UIStateMachineFluid::optionText(const Json& name) {
    if (name.is_string()) return name.get<std::string>();
    std::string text = name.dump();
    std::erase(text, '"');
    return text;
}

// --- Row builders ------------------------------------------------------------------------------

void UIStateMachineFluid::createParameterSectionSlider(Json& param, GameObject& sectionGO, const std::string& paramName,
                                                       const std::string& sectionName) {
    if (!sliderObj) return;
    GameObject* row = parameterRow(*sliderObj, &param, sectionGO, paramName, sectionName);
    if (!row) return;
    float current = JsonReader::toFloat(JsonReader::member(&param, "current"));
    float from = JsonReader::toFloat(JsonReader::member(&param, "from"));
    float to = JsonReader::toFloat(JsonReader::member(&param, "to"));
    // The label shows the real value, while the slider below holds only its position between
    // "from" and "to".
    setChildText(*row, "ParamValue", displayRounding(current));
    if (auto* slider = childControl<Slider>(*row, "Slider")) {
        slider->minValue = 0;
        slider->maxValue = 1;
        // Set without notifying, so building the row does not count as a change by the user and
        // writes nothing back.
        slider->setValueWithoutNotify(translateRange(from, to, 0, 1, current));
        // The callback is stored in the very slider it captures, so the pointer lives as long as
        // the callback does.
        slider->onValueChanged = [this, slider](float) { sliderValueChanged(*slider); };
    }
}

void UIStateMachineFluid::createParameterSectionCheckbox(Json& param, GameObject& sectionGO, const std::string& paramName,
                                                         const std::string& sectionName) {
    if (!checkObj) return;
    GameObject* row = parameterRow(*checkObj, &param, sectionGO, paramName, sectionName);
    if (!row) return;
    if (auto* toggle = childControl<Toggle>(*row, "Toggle")) {
        toggle->setIsOnWithoutNotify(JsonReader::toBool(JsonReader::member(&param, "current")));
        toggle->onValueChanged = [this, toggle](bool) { toggleValueChanged(*toggle); };
    }
}

void UIStateMachineFluid::createParameterSectionDropdown(Json& param, GameObject& sectionGO, const std::string& paramName,
                                                         const std::string& sectionName) {
    if (!dropdownObj) return;
    GameObject* row = parameterRow(*dropdownObj, &param, sectionGO, paramName, sectionName);
    if (!row) return;
    auto* dropdown = childControl<Dropdown>(*row, "Dropdown");
    if (!dropdown) return;
    dropdown->clearOptions();
    Json* all = JsonWriter::walk(param, {"all"});
    if (all && all->is_null()) *all = Json::array();  // a list row always has an options array
    const Json* currentName = JsonReader::at(&param, {"current", "name"});
    // With no match the first option is shown. With several matches the last one wins: for the
    // names A, B, B and a current name of B, position 2 is selected.
    int selected = 0, position = 0;
    for (const Json& entry : JsonReader::elements(all)) {
        const Json* name = JsonReader::member(&entry, "name");
        // An entry without a name still adds a blank option, which keeps option positions equal to
        // positions in "all".
        dropdown->addOption(name ? optionText(*name) : std::string());
        if (name && currentName && JsonReader::equals(name, currentName)) selected = position;
        ++position;
    }
    dropdown->setValueWithoutNotify(selected);
    dropdown->onValueChanged = [this, dropdown](int) { dropdownValueChanged(*dropdown); };
    // Called right after the "Resolution" row is made, and only if that row passed its show
    // condition.
    if (sectionName == "Fluid" && paramName == "Resolution") createAdaptedNote();
}

int UIStateMachineFluid::imageSelection(const std::string& paramName, size_t imageCount) const {
    // Every name other than "Gradient" reads the position-based entry. The choice of picture list
    // in createParameterSectionImageSelection splits the same way, and the two must stay in step.
    const char* source = paramName == "Gradient" ? "Gradient" : "Pos. based gradient";
    const Json* index = JsonReader::at(document(), {"sections", "Color", source, "current", "index"});
    // The index may be stored as text or as a number, so "3" and 3 select the same picture.
    std::optional<double> number;
    if (index && index->is_string()) number = JsonReader::parseDecimal(index->get<std::string>());
    else if (index && index->is_number()) number = index->get<double>();
    // Anything but a whole position inside the list shows the first picture.
    if (!number || *number != std::floor(*number) || *number < 0 || *number >= double(imageCount)) return 0;
    // The cast is reached only by whole numbers from 0 to imageCount - 1. With four pictures 3
    // stays 3, while 4, -1 and 2.5 have already returned 0, as has any index into an empty list.
    return int(*number);
}

void UIStateMachineFluid::createParameterSectionImageSelection(Json& param, GameObject& sectionGO,
                                                               const std::string& paramName, const std::string& sectionName) {
    if (!imageSelectionObj) return;
    GameObject* row = parameterRow(*imageSelectionObj, &param, sectionGO, paramName, sectionName);
    if (!row) return;
    takeSliderScale(*row);
    auto* selector = row->getComponentInChildren<ImageSelector>();
    if (!selector) return;
    const auto& list = paramName == "Gradient" ? gradientImages : textureImages;
    std::vector<const Texture*> pictures;
    // The selector receives borrowed pointers; gradientImages and textureImages keep owning the
    // textures.
    for (const auto& texture : list) pictures.push_back(texture.get());
    selector->setImages(pictures, imageSelection(paramName, pictures.size()));
    selector->paramName = paramName;
    selector->handler = [this](int index, const std::string& name) { gradientChanged(index, name); };
}

void UIStateMachineFluid::createParameterSectionColorSelection(Json& param, GameObject& sectionGO,
                                                               const std::string& paramName, const std::string& sectionName) {
    if (!colorSelectionObj) return;
    GameObject* row = parameterRow(*colorSelectionObj, &param, sectionGO, paramName, sectionName);
    if (!row) return;
    takeSliderScale(*row);
    auto* chooser = row->getComponentInChildren<ColorChooser>();
    if (!chooser) return;
    auto text = JsonReader::toText(JsonReader::member(&param, "current"));
    // A missing or unreadable colour becomes fully transparent black, and this is also what the
    // report below passes to colorChanged.
    Color color = text ? Color::parseHtml(*text).value_or(Color(0, 0, 0, 0)) : Color(0, 0, 0, 0);
    // Must be set before selectedColor, otherwise its immediate report would not reach
    // colorChanged.
    chooser->handler = [this](Color c, GameObject& object) { colorChanged(c, object); };
    // Reports at once: the row writes its colour back in the canonical form and saves.
    chooser->selectedColor(color);
}

void UIStateMachineFluid::createButtonSection(GameObject& sectionGO, const std::string& paramName,
                                              const std::string& sectionName, const std::string& btnName) {
    if (!btnObj) return;
    // The builder gets no node, so it finds the parameter by its names; the node is needed only
    // for the show condition.
    GameObject* row = parameterRow(*btnObj, paramNode(sectionName, paramName), sectionGO, paramName, sectionName);
    if (!row) return;
    GameObject* ok = row->findChild("Ok");
    auto* button = ok ? ok->getComponent<Button>() : nullptr;
    if (!button) return;
    // The caption is the Label on the first child of "Ok". A button without children or without
    // that Label is still wired, just not captioned.
    if (!ok->children().empty())
        if (auto* caption = ok->children().front()->getComponent<Label>()) caption->text = btnName;
    button->onClick = [this, button] { buttonValueChanged(*button); };
}
