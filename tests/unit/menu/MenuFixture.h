// The menu on a real scene without drawing: the interface the app builds (MenuSceneFactory), a
// real settings component holding a small document, a real preference store in a fresh folder,
// and small gradient pictures written as PNG files into a resource folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menu/MenuRowDriver.h"
#include "menu/MenuSceneFactory.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/Scene.h"
#include "platform/store/PreferenceStore.h"
#include "settings/NavierStokesSettings.h"

class MenuFixture : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override;
    void TearDown() override;

    // Puts `document` in place as the loaded settings and runs the menu's start-up.
    void start(const Json& document);
    // A document with these sections and two presets ("A" and "B", "A" chosen).
    static Json documentWith(const Json& sections);

    // The live rows as "kind:label" ("heading:Fluid", "slider:Speed"); section anchors left out.
    std::vector<std::string> rowList() const;
    GameObject* row(const std::string& section, const std::string& label) const {
        return MenuRowDriver::findRow(*menu, section, label);
    }
    bool act(const std::string& section, const std::string& label, const Json& value) {
        return MenuRowDriver::act(*menu, section, label, value);
    }
    Json& doc() { return *settings->settingsObj; }
    Json& param(const std::string& section, const std::string& name) { return doc()["sections"][section][name]; }
    // The document the store holds now.
    Json stored() const;
    void endFrame() { scene.removeDestroyed(); }

    // Writes a w x h PNG of one colour as resource `name` (below the test's resource folder).
    void writePicture(const std::string& name, int w, int h);

    std::filesystem::path folder;
    std::unique_ptr<PreferenceStore> store;
    Scene scene{"Main"};
    GameObject* camera = nullptr;
    NavierStokesSettings* settings = nullptr;
    MenuSceneFactory::Made made;
    UIStateMachineFluid* menu = nullptr;
};
