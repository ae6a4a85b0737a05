/*
 * Runs the real binary and checks what it prints, how it exits and which settings document it
 * leaves behind. The option test looks only at exit codes and output. The other two read the
 * stored document back after a short headless run, so each needs that run to have ended well
 * first. The migration test starts the app twice in one sandbox, with the document edited in
 * between.
 */
#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "support/StoredSettings.h"

TEST(Startup, HelpVersionAndBadOptions) {
    AppSandbox sandbox;
    auto help = sandbox.runRaw({VORTELLE_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--fixed-dt"), std::string::npos);
    auto version = sandbox.runRaw({VORTELLE_BINARY, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(version.output.rfind("vortelle ", 0), 0u);
    auto bad = sandbox.runRaw({VORTELLE_BINARY, "--frobnicate"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--frobnicate"), std::string::npos);
    // Exactly one newline: the complaint is a single line, with no usage text after it.
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1);
}

TEST(Startup, AFirstStartStoresTheMergedAndMigratedBuiltInDocument) {
    AppSandbox sandbox;
    auto run = sandbox.run({"--headless", "--size", "270x585", "--frames", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto settings = StoredSettings::read(sandbox);
    const auto& sections = settings["sections"];
    EXPECT_TRUE(sections["Bloom"].contains("Amplify saturation"));
    EXPECT_TRUE(sections["Others"].contains("FPS"));
    EXPECT_TRUE(sections["Fluid"].contains("Warp"));
    EXPECT_EQ(sections["Fluid"]["Vorticity"]["to"], 150);
    EXPECT_EQ(sections["Fluid"]["Durability"]["to"], 4);
    EXPECT_EQ(sections["Fluid"]["Complexity"]["all"].size(), 5u);
    EXPECT_EQ(sections["Fluid"]["Resolution"]["all"][2]["value"], 1536);
    EXPECT_FALSE(sections["Fluid"].contains("Fast dissipation"));
    EXPECT_TRUE(settings["Presets"]["Choose ..."]["current"].contains("value"));
}

TEST(Startup, AnOlderStoredDocumentIsMigrated) {
    AppSandbox sandbox;
    // An old document: the built-in default with the older forms of a few parameters.
    auto stored = StoredSettings::afterFirstStart(sandbox);
    // A failed check inside the helper does not end this test by itself; stop here before editing
    // a document that may be incomplete.
    ASSERT_FALSE(::testing::Test::HasFailure());
    auto& fluid = stored.doc["sections"]["Fluid"];
    // Each edit undoes one result of the migration, so the checks below cannot pass on values left
    // from the first start: 10 must become 150 again, and 2048 must become 1536.
    fluid["Vorticity"]["to"] = 10;
    fluid["Resolution"]["all"][2]["value"] = 2048;
    fluid["Fast dissipation"] = {{"current", false}, {"type", "bool"}};
    // Erased entries must come back, switched off.
    fluid.erase("Warp");
    stored.doc["sections"]["Others"].erase("Tap menu");
    stored.save();

    auto second = sandbox.run({"--headless", "--size", "270x585", "--frames", "1"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto migrated = StoredSettings::read(sandbox);
    const auto& f = migrated["sections"]["Fluid"];
    EXPECT_EQ(f["Vorticity"]["to"], 150);
    EXPECT_EQ(f["Resolution"]["all"][2]["value"], 1536);
    EXPECT_FALSE(f.contains("Fast dissipation"));
    EXPECT_EQ(f["Warp"]["current"], false);
    EXPECT_EQ(migrated["sections"]["Others"]["Tap menu"]["current"], false);
}
