// The settings component: owns the one JSON settings document (settingsObj) for the life of the
// scene, loads it in the early start-up phase (awake, before any start step), merges new sections,
// migrates older documents and saves the whole document after every change. Every other component
// reads values through the accessors below at the moment it needs them; nothing is cached.
// Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "settings/AutopilotSettings.h"

class NavierStokesSim;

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
    NavierStokesSim* sim = nullptr;    // used only by saveSettings, for the shader upload

    // The root of the document; null until loading has run.
    std::unique_ptr<Json> settingsObj;

    // What the last refreshAutopilot read from the "Autopilot" section.
    AutopilotSettings autopilot;

    // --- Lifecycle and operations -------------------------------------------------------
    void awake() override;   // loading
    void saveSettings();
    void insertNewSectionsFromSourceFile(Json& settings);
    Json& addNewSections(const Json& settings, Json& settingsPreset, const std::vector<std::string>& sectionsToInsert);
    Json addNewNode(const Json& settings, const Json& nodeToInsert, const std::string& sectionName,
                    const std::string& paramName);
    void runMigrations(Json& settings);
    void refreshAutopilot();

    // --- Reading values (never throws, never creates members) ----------------------------
    // Section / parameter nodes; null when absent or before loading.
    const Json* parameter(const std::string& section, const std::string& name) const;
    const Json* current(const std::string& section, const std::string& name) const;  // its "current"
    bool getBool(const std::string& section, const std::string& name) const;     // "current" as boolean
    float getFloat(const std::string& section, const std::string& name) const;   // "current" as float
    int getInt(const std::string& section, const std::string& name) const;       // "current" as integer
    std::optional<std::string> getText(const std::string& section, const std::string& name) const;
    const Json* listValue(const std::string& section, const std::string& name) const;  // "current" / "value"
    float listValueFloat(const std::string& section, const std::string& name) const;
    int listValueInt(const std::string& section, const std::string& name) const;
    std::optional<std::string> listValueText(const std::string& section, const std::string& name) const;
    std::optional<std::string> listName(const std::string& section, const std::string& name) const;  // "current" / "name"
    int imageIndexInt(const std::string& section, const std::string& name) const;                    // "current" / "index"
    std::optional<std::string> imageIndexText(const std::string& section, const std::string& name) const;

private:
    void removeStartupLeftovers();
    Json loadDocument();
};
