// Cost of a slider step on the main thread with 5,000 presets saved: the value written, then
// saveValues as the menu's slider handler calls it (the document serialised, handed to the
// preference store, the frame rate applied; no shader upload: no simulation is attached). Presets
// are stored as the menu stores them, as what differs from the built-in values. Also prints a
// whole saveSettings (as after saving a preset) and the stored size. Target: under 5 ms a step.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"
#include "settings/PresetValue.h"
#include "settings/SettingsDocument.h"

namespace {
template <class Step>
double microsecondsPer(int count, Step step) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) step(i);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}
}  // namespace

int main() {
    Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("vortelle-settings-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    constexpr int presets = 5000, steps = 200, saves = 5;
    double step = 0, whole = 0;
    std::size_t bytes = 0;
    {
        PreferenceStore store(dir);
        PreferenceStore::setInstance(&store);
        ManualClock clock;
        Host host(clock);

        NavierStokesSettings settings;
        settings.awake();
        auto& all = (*settings.settingsObj)["Presets"]["Choose ..."]["all"];
        auto sections = (*settings.settingsObj)["sections"];
        for (int i = 0; all.size() < presets; ++i) {
            sections["Fluid"]["Speed"]["current"] = 0.1 + (i % 29) * 0.1;
            sections["Bloom"]["Enabled"]["current"] = i % 2 == 0;
            all.push_back({{"name", "Preset " + std::to_string(i)},
                           {"value", PresetValue::compact(sections, SettingsDocument::builtInSections())}});
        }
        whole = microsecondsPer(saves, [&](int) { settings.saveSettings(); });
        bytes = store.getString("settings").size();

        auto& speed = (*settings.settingsObj)["sections"]["Fluid"]["Speed"]["current"];
        step = microsecondsPer(steps, [&](int i) {
            speed = 0.5 + i * 0.001;  // as a slider drag changes one value per step
            settings.saveValues();
        });
        store.flush();
        PreferenceStore::setInstance(nullptr);
    }
    std::filesystem::remove_all(dir);
    std::printf("settings_bench: %d presets, %zu bytes stored (%.0f bytes a preset)\n", presets, bytes,
                double(bytes) / presets);
    std::printf("settings_bench: slider step %.0f us (target < 5000 us)\n", step);
    std::printf("settings_bench: whole saveSettings %.0f us\n", whole);
    return 0;
}
