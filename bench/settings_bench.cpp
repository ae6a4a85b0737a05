// Cost of one saveSettings on a document holding twenty presets, on the main thread: serialising
// the whole document, handing it to the preference store and applying the frame rate (no shader
// upload: no simulation is attached). The menu saves on every slider movement, so this must stay
// well under a frame; the target is 2 ms. Prints microseconds per save.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"
#include "settings/SettingsDocument.h"

int main() {
    Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "vortelle-settings-bench";
    std::filesystem::remove_all(dir);
    double microseconds = 0;
    std::size_t bytes = 0;
    constexpr int saves = 500;
    {
        PreferenceStore store(dir);
        PreferenceStore::setInstance(&store);
        ManualClock clock;
        Host host(clock);

        NavierStokesSettings settings;
        settings.awake();
        auto& all = (*settings.settingsObj)["Presets"]["Choose ..."]["all"];
        const auto sections = (*settings.settingsObj)["sections"];
        while (all.size() < 20) all.push_back({{"name", "Preset " + std::to_string(all.size())}, {"value", sections}});
        bytes = SettingsDocument::compactText(*settings.settingsObj).size();

        auto& speed = (*settings.settingsObj)["sections"]["Fluid"]["Speed"]["current"];
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < saves; ++i) {
            speed = 0.5 + i * 0.001;  // as a slider drag changes one value per save
            settings.saveSettings();
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        microseconds = std::chrono::duration<double, std::micro>(elapsed).count() / saves;
        store.flush();
        PreferenceStore::setInstance(nullptr);
    }
    std::filesystem::remove_all(dir);
    std::printf("settings_bench: document of 20 presets, %zu bytes stored\n", bytes);
    std::printf("settings_bench: saveSettings %.1f us per save (target < 2000 us)\n", microseconds);
    return 0;
}
