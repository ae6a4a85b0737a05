// Prints the time of a full menu rebuild from the built-in document and of one slider event
// (write, save to the preference store, shader upload) on a real GL context (EGL surfaceless).
// Targets: rebuild under 5 ms, slider event under 2 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "menu/MenuRowDriver.h"
#include "menu/MenuSceneFactory.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/gpu/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"
#include "tests/gpu/GpuTestContext.h"

namespace {
// Median and worst of `runs` timed calls, milliseconds.
void report(const char* what, int runs, const std::function<void(int)>& call, const std::function<void()>& between) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // The clock is read again before between() runs, so clean-up after a call stays out of its
        // figure.
        auto begin = std::chrono::steady_clock::now();
        call(i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        between();
    }
    std::sort(ms.begin(), ms.end());
    // For an even count this takes the upper of the two middle values: 50 runs give index 25 of 0
    // to 49. At least one run is needed, since back() has no value on an empty vector.
    std::printf("%-40s median %.3f ms, worst %.3f ms (%d runs)\n", what, ms[ms.size() / 2], ms.back(), runs);
}
}  // namespace

int main() {
    GpuTestContext::ensure();
    Screen::setOverride(1080, 1920);
    auto folder = std::filesystem::temp_directory_path() / "vortelle-menu-bench";
    // The folder name is fixed, so preferences left by an interrupted run would otherwise be
    // loaded into this one.
    std::filesystem::remove_all(folder);
    auto store = std::make_unique<PreferenceStore>(folder);
    PreferenceStore::setInstance(store.get());

    ManualClock clock;
    Host host(clock);
    host.setFixedFrameDelta(1.0 / 60);
    Scene& scene = host.addScene("Main");
    GameObject& camera = scene.createObject(UIStateMachineFluid::mainCameraName);
    auto& settings = camera.addComponent<NavierStokesSettings>();
    settings.settingsObj = std::make_unique<NavierStokesSettings::Json>(
        NavierStokesSettings::Json::parse(Resources::text("settingsAndroid").value()));
    auto& sim = camera.addComponent<NavierStokesSim>();
    sim.Settings = &settings;
    GameObject& canvas = scene.createObject("Canvas");
    UIStateMachineFluid& menu = *MenuSceneFactory::build(scene, canvas, settings).menu;
    scene.activate();
    // The manual clock moves only when advanced. One frame runs before any timing, so first-frame
    // set-up is not counted and hasMaterial() below can tell whether slider events will include an
    // upload.
    clock.advance(1.0 / 60);
    host.runFrame();
    std::printf("shader material: %s\n", sim.hasMaterial() ? "yes" : "no (upload not measured)");

    // No host frame runs between rebuilds, so destroyed objects are cleared by hand here, outside
    // the timed part.
    report("createMenuItems (built-in document)", 50, [&](int) { menu.createMenuItems(); },
           [&] { scene.removeDestroyed(); });
    size_t rows = 0;
    for (GameObject* child : menu.contentWrapper->children()) rows += child->activeSelf() ? 1 : 0;
    std::printf("rows built: %zu\n", rows);
    // Looked up after the last rebuild, because the slider must belong to the rows that are now in
    // place.
    GameObject* row = MenuRowDriver::findRow(menu, "Fluid", "Speed");
    auto* slider = row ? row->findChild("Slider")->getComponent<Slider>() : nullptr;
    if (!slider) {
        std::printf("no Fluid / Speed slider row\n");
        return 1;
    }
    // Values alternate 0.75, 0.25, 0.75 and so on from i = 0, so each call differs from the one
    // before it.
    report("slider event (write, save, upload)", 200, [&](int i) { slider->setValue(i % 2 ? 0.25f : 0.75f); }, [] {});
    // Cleared before the store is destroyed: the host and its scene live until main returns and
    // must not find a dangling instance.
    PreferenceStore::setInstance(nullptr);
    store.reset();  // its last write lands before the folder goes
    std::filesystem::remove_all(folder);
    return 0;
}
