// Shared fixture of the settings tests: a real preference store in a fresh temporary folder, a real
// host on a manual clock with one scene, and a resource folder searched before the built-in one,
// so a test can shadow a built-in document with its own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Color.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"
#include "support/ManualHost.h"

class SettingsFixture : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vortelle-settings-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder / "resources");
        store = std::make_unique<PreferenceStore>(folder / "data");
        PreferenceStore::setInstance(store.get());
        Resources::setRoot(folder / "resources");
        app = std::make_unique<ManualHost>("Main", std::nullopt);
        host = &app->host;
        scene = &app->scene;
        Log::setQuiet(true);
    }

    void TearDown() override {
        Log::setQuiet(false);
        app.reset();
        host = nullptr;
        scene = nullptr;
        PreferenceStore::setInstance(nullptr);
        store.reset();
        Resources::setRoot({});
        std::filesystem::remove_all(folder);
    }

    // Shadows the built-in resource `name` with this text.
    void shadowResource(const std::string& name, const std::string& text) {
        std::ofstream(folder / "resources" / (name + ".json")) << text;
    }

    static Json builtIn(const std::string& name) { return Json::parse(*Resources::text(name)); }

    // The stored document, parsed.
    Json stored() const { return Json::parse(store->getString("settings")); }

    std::filesystem::path folder;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<ManualHost> app;  // made anew for each test
    Host* host = nullptr;
    Scene* scene = nullptr;
    NavierStokesSettings settings;
};
