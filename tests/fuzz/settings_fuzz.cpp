// Feeds arbitrary stored settings texts through loading (with its recovery), the merge of new
// sections, the migrations and a read of every parameter the app uses. Any crash, sanitizer report
// or escaping exception is a finding. The first input byte picks the path (bit 1: loading as the
// app does, or the merge and migrations straight on the parsed text) and whether the once-per-
// installation size step has already run (bit 0), so one input runs one path and the fuzzer
// explores all of them. The preference store lives in memory and the built-in documents are parsed
// once, so an input costs only its own work.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
        PreferenceStore::setInstance(&store);
        host.addScene("Main");
    }
    PreferenceStore store;  // in memory: no file, no writer thread
    ManualClock clock;
    Host host{clock};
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
    const bool straightOnTheText = data[0] & 2;
    world.store.setInt("sizeMigration", data[0] & 1);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    world.store.setString("settings", text);
    world.store.deleteKey("settings.unreadable");  // each input's kept copy takes the first name again

    NavierStokesSettings settings;
    if (!straightOnTheText) {
        // Loading as the app does: recovery, merge, migrations, save, autopilot values.
        settings.awake();
    } else {
        // The merge and the migrations on whatever the text parses into, without the checks
        // loading makes first: they must cope with any shape themselves.
        auto raw = SettingsDocument::parseObject(text);
        if (!raw) return 0;
        settings.settingsObj = std::make_unique<NavierStokesSettings::Json>(std::move(*raw));
        settings.insertNewSectionsFromSourceFile(*settings.settingsObj);
        settings.runMigrations(*settings.settingsObj);
    }
    volatile std::size_t sink = readEverything(settings);
    (void)sink;
    return 0;
}
