// Feeds arbitrary stored settings texts through loading (with its recovery), the merge of new
// sections, the migrations and a read of every parameter the app uses. Any crash, sanitizer report
// or escaping exception is a finding. The first input byte picks whether the once-per-installation
// size step has already run, so both paths are explored.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "settings/JsonReader.h"
#include "settings/NavierStokesSettings.h"
#include "settings/SettingsDocument.h"

namespace {
struct World {
    World() {
        Log::setQuiet(true);
        auto dir = std::filesystem::temp_directory_path() / ("vortelle-fuzz-" + std::to_string(::getpid()));
        store = std::make_unique<PreferenceStore>(dir);
        PreferenceStore::setInstance(store.get());
        host = std::make_unique<Host>(clock);
        host->addScene("Main");
    }
    std::unique_ptr<PreferenceStore> store;
    ManualClock clock;
    std::unique_ptr<Host> host;
};

const char* const params[][2] = {
    {"Fluid", "Resolution"}, {"Fluid", "Complexity"}, {"Fluid", "Borders"}, {"Fluid", "Speed"},
    {"Fluid", "Splat Force"}, {"Fluid", "Size"}, {"Fluid", "Intensity"}, {"Fluid", "Vorticity"},
    {"Fluid", "Durability"}, {"Fluid", "Movement durability"}, {"Fluid", "Force durability"},
    {"Fluid", "Nuances"}, {"Fluid", "Warp"}, {"Fluid", "Invert direction"}, {"Fluid", "Fast dissipation"},
    {"Color", "Type"}, {"Color", "Velocity"}, {"Color", "Gradient"}, {"Color", "Pos. based gradient"},
    {"Color", "Velocity RGB"}, {"Color", "First"}, {"Color", "Second"}, {"Bloom", "Enabled"},
    {"Bloom", "Intensity"}, {"Bloom", "Threshold"}, {"Bloom", "Amplify saturation"}, {"Bloom", "Bloom radial"},
    {"Bloom", "Spotlight"}, {"Sunrays", "Enabled"}, {"Sunrays", "Density"}, {"Sunrays", "Exposure"},
    {"Sunrays", "Iterations"}, {"Sunrays", "Weight"}, {"Flare", "Enabled"}, {"Flare", "Threshold"},
    {"Flare", "Stretch"}, {"Flare", "Intensity"}, {"Chromatic Abb.", "Enabled"}, {"Chromatic Abb.", "Intensity"},
    {"Background", "Type"}, {"Background", "Color"}, {"Device", "Gyrosensor"}, {"Device", "Gyro force"},
    {"Device", "Force Touch"}, {"Autopilot", "Enabled"}, {"Autopilot", "Fingers"}, {"Autopilot", "Speed"},
    {"Music", "Enabled"}, {"Music", "Waves only"}, {"Others", "Tap menu"}, {"Others", "Screenshot button"},
    {"Others", "Record button"}, {"Others", "Record quality"}, {"Others", "FPS"},
};

// Reads every parameter the way its consumers do; the results only have to exist.
std::size_t readEverything(const NavierStokesSettings& settings) {
    std::size_t sum = 0;
    for (const auto& [section, name] : params) {
        sum += settings.getBool(section, name) + settings.getInt(section, name) + settings.listValueInt(section, name);
        sum += static_cast<std::size_t>(settings.getFloat(section, name) != 0) + (settings.listValueFloat(section, name) != 0);
        sum += settings.getText(section, name).value_or("").size() + settings.listValueText(section, name).value_or("").size();
        sum += settings.listName(section, name).value_or("").size() + settings.imageIndexInt(section, name);
        sum += settings.imageIndexText(section, name).value_or("").size();
    }
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0) return 0;
    world.store->setInt("sizeMigration", data[0] & 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    world.store->setString("settings", text);

    // Loading as the app does: recovery, merge, migrations, save, autopilot values.
    NavierStokesSettings settings;
    settings.awake();
    volatile std::size_t sink = readEverything(settings);

    // The merge and the migrations again, straight on whatever the text parses into, without the
    // checks loading makes first: they must cope with any shape themselves.
    if (auto raw = SettingsDocument::parseObject(text)) {
        settings.settingsObj = std::make_unique<NavierStokesSettings::Json>(std::move(*raw));
        settings.insertNewSectionsFromSourceFile(*settings.settingsObj);
        settings.runMigrations(*settings.settingsObj);
        sink = sink + readEverything(settings);
    }
    (void)sink;
    return 0;
}
