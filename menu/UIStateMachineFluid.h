// The settings menu (component on the object "Canvas"): builds the scrollable list of rows from the
// settings document, writes every control change back and saves it, applies the changes that act
// on other components, keeps the named presets, fits the panel to the screen and asks once for a
// rating. The rows are copies of hidden templates (MenuSceneFactory makes them) and are owned by
// the scene under `contentWrapper`; the document stays the only truth. Main thread only.
//
// Members are defined by topic: rows (UIStateMachineFluid.cpp), change handlers
// (UIStateMachineFluidHandlers.cpp), presets (UIStateMachineFluidPresets.cpp), start-up, fitting,
// rating and links (UIStateMachineFluidStartup.cpp), effects on other components
// (UIStateMachineFluidEffects.cpp), looks shared as links (UIStateMachineFluidLooks.cpp).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menu/MenuLayout.h"
#include "platform/engine/Component.h"
#include "platform/sys/LinkOpener.h"
#include "platform/sys/SharedLink.h"
#include "platform/gpu/Texture.h"
#include "platform/sys/Color.h"
#include "platform/sys/Vector2.h"
#include "platform/ui/ScreenNotifier.h"
#include "settings/SettingsEvents.h"

class Button;
class Dropdown;
class GameObject;
class NavierStokesSettings;
class NavierStokesSim;
class Slider;
class Toggle;
class TouchAutoPilot;

class UIStateMachineFluid : public Component {
public:
    using Json = nlohmann::ordered_json;

    // --- Scene wiring (MenuSceneFactory sets all of these) ------------------------------------
    NavierStokesSettings* Settings = nullptr;
    GameObject* sliderObj = nullptr;          // row templates, hidden outside a rebuild
    GameObject* headingObj = nullptr;
    GameObject* checkObj = nullptr;
    GameObject* dropdownObj = nullptr;
    GameObject* imageSelectionObj = nullptr;
    GameObject* colorSelectionObj = nullptr;
    GameObject* inputObj = nullptr;
    GameObject* btnObj = nullptr;
    GameObject* contactObj = nullptr;
    std::vector<std::unique_ptr<Texture>> gradientImages;  // "Color" / "Gradient" pictures, filled at start
    std::vector<std::unique_ptr<Texture>> textureImages;   // "Color" / "Pos. based gradient" pictures
    GameObject* contentWrapper = nullptr;     // holds every row, stacked by its VerticalLayout
    std::vector<GameObject*> guiObjectsOnSide;  // kept clear of the screen's left inset
    GameObject* screenshotButton = nullptr;
    GameObject* recordButton = nullptr;
    static std::int64_t startDate;            // first start, seconds since the epoch (local time)
    static std::int64_t today;                // moment of the last day count, seconds since the epoch
    GameObject* feedback = nullptr;           // the rating panel (carries a PanelAnimator)
    GameObject* menuWindow = nullptr;         // the menu panel; its first child is the visible window
    GameObject* scrollView = nullptr;         // holds contentWrapper
    GameObject* colorPickerPanel = nullptr;   // the colour picker's dialog: placed with the panel, closed with it
    GameObject* confirmPanel = nullptr;       // asks before a preset is replaced; its label "Question"
    GameObject* lookPanel = nullptr;          // offers to keep a look that came by link; its row "NameRow"
    std::string lookLinkAtStart;              // the link this run was opened with (--preset-link), read by start()
    Vector2 prevGUIPos;                       // local position of the last side object, units (no depth here)

    // Where the simulation, the autopilot and the gallery pick live; found by name when unset.
    GameObject* mainCamera = nullptr;
    static constexpr const char* mainCameraName = "Main Camera";
    // Starts the gallery pick ("Load image"); unset: the button does nothing.
    std::function<void()> pickImageFromGallery;

    // --- Lifecycle ----------------------------------------------------------------------------
    void start() override;
    void update() override;  // the colour picker closes when the menu does (Esc, the menu button)
    void onDestroy() override;

    // --- Building the rows --------------------------------------------------------------------
    // Throws the rows away and builds them again from the document. Before start() (the merge's
    // rebuild while the document loads) the request waits for start(), which builds anyway.
    void createMenuItems();
    void createSection(const Json* section, GameObject& sectionGO, const std::string& sectionName);
    void createHeadline(const std::string& name, GameObject* sectionGO);
    void createContact();
    bool showItem(const Json* section, const Json* param) const;

    void createParameterSectionSlider(Json& param, GameObject& sectionGO, const std::string& paramName, const std::string& sectionName);
    void createParameterSectionCheckbox(Json& param, GameObject& sectionGO, const std::string& paramName, const std::string& sectionName);
    void createParameterSectionDropdown(Json& param, GameObject& sectionGO, const std::string& paramName, const std::string& sectionName);
    void createParameterSectionImageSelection(Json& param, GameObject& sectionGO, const std::string& paramName, const std::string& sectionName);
    void createParameterSectionColorSelection(Json& param, GameObject& sectionGO, const std::string& paramName, const std::string& sectionName);
    void createButtonSection(GameObject& sectionGO, const std::string& paramName, const std::string& sectionName, const std::string& btnName);

    // --- Presets ------------------------------------------------------------------------------
    void createPresetSection(Json& section, GameObject& sectionGO, const std::string& sectionName);
    void createPresetInput(GameObject& sectionGO);
    // Saves under the name without the spaces at its ends; a name of spaces only saves nothing.
    // An existing name is replaced only once the user agrees (answerReplace) on confirmPanel. The
    // saved preset becomes the chosen one, and a message says "Saved \"X\"".
    void savePreset(const std::string& presetName);
    void answerReplace(bool replace);  // the question's "Replace" (true) and "Cancel" buttons
    // Puts the shipped presets back as they were shipped; the user's own presets stay.
    void restoreBuiltInPresets();
    // "current" / "value" of a list parameter from the entry named `name` (the last match wins).
    static void setValue(Json& param, const std::string& name, bool isPreset);

    // --- Looks shared as links ----------------------------------------------------------------
    static constexpr const char* lookSectionName = "Shared look";  // the section key of lookPanel's row
    static constexpr const char* defaultLookName = "Shared look";  // the name lookPanel offers
    // The current look as a link, handed to the share sheet or the clipboard, with a message.
    void shareLook();
    // Shows the link's look and offers to keep it as a preset; a damaged link changes nothing and
    // is refused with a message.
    void openLookLink(const std::string& link);
    void answerLook();  // lookPanel's "Not now", or a press beside it

    // --- Helpers ------------------------------------------------------------------------------
    static float translateRange(float oldMin, float oldMax, float newMin, float newMax, float oldValue);
    // The slider row's value text: two decimals, halves to even, no trailing zeros (0.125 -> "0.12").
    static std::string displayRounding(float value);
    // An option's text: a string name as it is, any other name as its JSON text without quotes.
    static std::string optionText(const Json& name);

    // --- Start-up, fitting, rating, links -----------------------------------------------------
    void ResolutionChanged(Vector2 resolution);
    static std::string GetDaysPassed();
    void openAppstore();
    void sendMail();
    void openFacebook();
    void openTutorial();  // closes the menu and shows the tutorial from its first page
    void closeTutorial();  // ends a tutorial that is up, which counts as seen
    static constexpr const char* appstoreLink = "https://vortelle.app/rate";
    static constexpr const char* mailLink = "mailto:hello@vortelle.app";
    static constexpr const char* socialLink = "https://vortelle.app/social";

private:
    // Opens a link; when nothing takes it (no browser or mail app), the user is told on screen.
    void openLink(const std::string& url);
    Routine tellIfNotOpened(std::shared_ptr<const LinkOpener::Opening> opening, std::string url);
    // Row plumbing.
    GameObject& copyRow(GameObject& rowTemplate);
    // A copied row that names its section (SectionName) and its parameter ("ParamName").
    GameObject& namedRow(GameObject& rowTemplate, const GameObject& sectionGO, const std::string& paramName);
    GameObject* parameterRow(GameObject& rowTemplate, const Json* param, GameObject& sectionGO,
                             const std::string& paramName, const std::string& sectionName);
    void setTemplatesActive(bool active);
    void takeSliderScale(GameObject& row) const;  // the image and colour rows share the slider row's scale
    Json* document() const;
    Json* sectionNode(const std::string& sectionName) const;
    Json* paramNode(const std::string& sectionName, const std::string& paramName) const;
    static std::string rowParamName(const GameObject& row);
    static std::string rowSectionName(const GameObject& row);
    int imageSelection(const std::string& paramName, size_t imageCount) const;
    void save();
    // save() after one value changed, telling the settings which (they announce it).
    void saveValue(const std::string& sectionName, const std::string& paramName);

    // Change handlers; each finds its parameter again from the control's row.
    void sliderValueChanged(Slider& slider);
    void toggleValueChanged(Toggle& toggle);
    void dropdownValueChanged(Dropdown& dropdown);
    void buttonValueChanged(Button& button);
    void gradientChanged(int index, const std::string& paramName);
    void colorChanged(Color color, GameObject& colorChooser);
    void presetChosen(const std::string& name);
    void holdChosenComplete(Json& choose);  // the chosen preset expanded to every value
    void storePreset(const std::string& name);
    void askBeforeReplacing(const std::string& name);
    void loadPreset();
    // Replaces the live sections with `value` and applies them: repair (unless `repair` is false:
    // the user's own look coming back exactly), save, rebuild of the simulation, the autopilot and
    // the menu.
    void loadSections(const Json& value, bool repair = true);
    void keepLook(const std::string& name);
    // Ends the showing of a shared look: kept, it is stored as the live look; not kept, the user's
    // own look comes back exactly as it was. Nothing when no look is being shown.
    void endLookPreview(bool keepShared);
    Routine tellWhenHanded(std::shared_ptr<const SharedLink::Handing> handing);

    // Effects on other components, applied from the handlers and at start-up.
    NavierStokesSim* simulation() const;
    // The line under "Resolution" while adaptive quality draws below the user's choice
    // (UIStateMachineFluidQuality.cpp); the row is the heading template's copy.
    void createAdaptedNote();
    void refreshAdaptedNote();
    GameObject* adaptedNoteRow = nullptr;
    TouchAutoPilot* autopilot() const;
    void applySliderEffects(const std::string& paramName, const std::string& sectionName);
    void applyToggleEffects(const std::string& paramName, const std::string& sectionName, bool on);
    void applyDropdownEffects(const std::string& paramName);
    void applyButtonEffects(const std::string& caption);
    void setWavesOnly(bool mute) const;
    void setMusicEnabled(bool on) const;
    void initializeAutopilotFingers();

    // Start-up steps.
    void loadImages();
    void loadImageList(const char* paramName, const std::string& prefix, std::vector<std::unique_ptr<Texture>>& into);
    void applyStartupSwitches();
    void runRatingPrompt();
    void SetStartDate();
    float canvasScale() const;
    // A dialog placed by MenuLayout::dialog and shrunk to fit the window.
    void placeDialog(GameObject* dialog, Vector2 window, float inset, const MenuLayout::Panel& panel, bool besidePanel);

    std::string pendingPresetName;  // waiting for the answer to "Replace the preset ...?"
    bool replaceAskedForLook = false;  // that question came from lookPanel, with the menu closed
    std::optional<Json> ownLook;       // the user's live sections while a shared look is shown
    bool hasStarted = false;  // before start() the image lists are empty: builds wait for it
    std::vector<Vector2> sideOrigins;  // each side object's position before any inset was added
    ScreenNotifier::Subscription resolutionSubscription;
    // Rebuilds when its Settings add sections, take in another writer's presets or load a preset.
    void settingsChanged(const SettingsChange& change);
    SettingsEvents::Subscription settingsSubscription =
        SettingsEvents::subscribe(SettingsEvents::Order::menu, [this](const SettingsChange& c) { settingsChanged(c); });
};
