// The settings document an app run left in its sandbox's preference store, for app tests: read it,
// or edit it as a user's earlier run would have left it and write it back (the store's other keys
// kept). afterFirstStart() starts the app once so that there is a document to edit.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AppRunner.h"

class StoredSettings {
public:
    using Json = nlohmann::ordered_json;

    // The document stored now; fails the test (and gives an empty document) when there is none.
    explicit StoredSettings(const AppSandbox& box) : file(box.dataDir() / "prefs.json") {
        prefs = box.prefs();
        if (!prefs.contains("settings") || !prefs["settings"].is_string()) {
            ADD_FAILURE() << "no settings document stored in " << file;
            return;
        }
        doc = Json::parse(prefs["settings"].get<std::string>());
    }

    // Starts the app once (headless, a small window, one frame) so that it stores its document.
    static StoredSettings afterFirstStart(const AppSandbox& box,
                                          const std::vector<std::string>& arguments = {"--headless", "--size", "270x585", "--frames", "1"}) {
        AppRun first = box.run(arguments);
        EXPECT_EQ(first.exitCode, 0) << first.output;
        return StoredSettings(box);
    }

    // The stored document alone, parsed.
    static Json read(const AppSandbox& box) { return StoredSettings(box).doc; }

    // The "current" of a parameter.
    Json& current(const std::string& section, const std::string& name) { return doc["sections"][section][name]["current"]; }

    // Writes the document back in place of the stored one.
    void save() {
        prefs["settings"] = doc.dump();
        std::ofstream(file) << prefs.dump();
    }

    Json doc;

private:
    std::filesystem::path file;
    nlohmann::json prefs;
};
