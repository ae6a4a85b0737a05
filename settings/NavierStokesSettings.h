// The settings component: owns the one JSON settings document (settingsObj) for the life of the
// scene, loads it in the early start-up phase (awake, before any start step), merges new sections,
// migrates older documents and saves the whole document after every change. Every other component
// reads values through the accessors below at the moment it needs them; nothing is cached. After
// every save it applies the frame rate and announces what changed (SettingsEvents): the simulation,
// the autopilot and the menu follow from there. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "settings/AutopilotSettings.h"
#include "settings/SettingsEvents.h"

// The output layer the display shows; kept for the scene wiring, not consulted.
enum class NavierStokeOutputLayers { result };

class NavierStokesSettings : public Component {
public:
    using Json = nlohmann::ordered_json;

    NavierStokesSettings() { executionOrder = -100; }  // loads before anyone reads

    // --- Scene wiring -------------------------------------------------------------------
    int DyeRes = 1024;                 // not consulted: the dye size comes from "Fluid" / "Resolution"
    int PressureIterations = 20;       // Jacobi iterations per frame
    NavierStokeOutputLayers OutputLayer = NavierStokeOutputLayers::result;  // not consulted
    // While a shared look is only being shown, saveSettings applies the document but stores
    // nothing: the store keeps the user's own look until they choose.
    bool storingHeld = false;

    // The root of the document; null until loading has run.
    std::unique_ptr<Json> settingsObj;

    // What the last refreshAutopilot read from the "Autopilot" section.
    AutopilotSettings autopilot;

    // --- Lifecycle and operations -------------------------------------------------------
    void awake() override;   // loading
    void update() override;  // follows presets that another writer of the store saved
    // Stores the document, applies the frame rate, announces a change of the document.
    void saveSettings();
    // saveSettings after a change inside "sections" only (a slider moved): what lies outside them,
    // thousands of presets among it, is not serialised again. Any other change needs saveSettings.
    void saveValues();
    // saveSettings (saveValues with `valuesOnly`) after one live value changed, announcing which.
    void saveValue(std::string_view section, std::string_view name, bool valuesOnly = false);
    // After the live sections were replaced by a preset's: repairs them when asked (a shared or old
    // preset may hold broken values), saves, reads the "Autopilot" section anew and announces it.
    void sectionsReplaced(bool repair);
    void insertNewSectionsFromSourceFile(Json& settings);
    Json& addNewSections(const Json& settings, Json& settingsPreset, const std::vector<std::string>& sectionsToInsert);
    Json addNewNode(const Json& settings, const Json& nodeToInsert, const std::string& sectionName,
                    const std::string& paramName);
    void runMigrations(Json& settings);
    // Reads the "Autopilot" section into `autopilot` and announces it.
    void refreshAutopilot();
    // Replaces every live value that is out of range or unusable by the nearest valid one, with one
    // log line; true when anything changed (the caller saves). Loading and preset loading call it.
    bool repairValues();

    // --- Reading values (never throws, never creates members) ----------------------------
    // Section / parameter nodes; null when absent or before loading. The names are viewed, never
    // copied: the simulation makes dozens of these reads every frame.
    const Json* parameter(std::string_view section, std::string_view name) const;
    const Json* current(std::string_view section, std::string_view name) const;  // its "current"
    bool getBool(std::string_view section, std::string_view name) const;     // "current" as boolean
    float getFloat(std::string_view section, std::string_view name) const;   // "current" as float
    int getInt(std::string_view section, std::string_view name) const;       // "current" as integer
    std::optional<std::string> getText(std::string_view section, std::string_view name) const;
    const Json* listValue(std::string_view section, std::string_view name) const;  // "current" / "value"
    float listValueFloat(std::string_view section, std::string_view name) const;
    int listValueInt(std::string_view section, std::string_view name) const;
    std::optional<std::string> listValueText(std::string_view section, std::string_view name) const;
    std::optional<std::string> listName(std::string_view section, std::string_view name) const;  // "current" / "name"
    int imageIndexInt(std::string_view section, std::string_view name) const;                    // "current" / "index"
    std::optional<std::string> imageIndexText(std::string_view section, std::string_view name) const;

private:
    void removeStartupLeftovers();
    Json loadDocument();
    void readAutopilot();
    // Takes in the presets that another tab or app instance stored since this one last looked.
    void followStore();

    // Stores (unless held), applies the frame rate, then announces `change` (whose source is this).
    void save(bool valuesOnly, const SettingsChange& change);
    // The document's compact text; with `valuesOnly`, from the kept texts of the root members
    // other than "sections" when the root still has the same members.
    std::string documentText(bool valuesOnly);

    std::string lastSavedText;             // the document as this component last stored it
    std::vector<std::pair<std::string, std::string>> memberTexts;  // root members as last serialised
    bool memberTextsCurrent = false;       // nothing outside "sections" changed since
    std::uint64_t seenOutsideChanges = 0;  // the store's outsideChanges() when last followed
};
