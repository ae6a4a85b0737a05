// A simulation on a real Host (manual clock) with a settings document filled from the built-in
// default, a screen of a chosen size and the display plane "Plane". Unit tests run it with GL off
// and a PassRecorder; GPU tests run it on the EGL context. Frames advance by exactly 1/60 s.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gpu/DisplayPlane.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/PassRecorder.h"
#include "platform/gpu/RenderTargetPool.h"
#include "platform/gpu/Screen.h"
#include "platform/resources/Resources.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/BuiltinGradients.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "simulation/CustomException.h"
#include "simulation/NavierStokesSim.h"
#include "support/ManualHost.h"

class SimHarness : public ManualHost {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;

    SimHarness(int width, int height, bool gl) : ManualHost("Main", frameSeconds) {
        GpuEnabled::set(gl);
        if (!gl) Graphics::setRecorder(&recorder);
        Screen::setOverride(width, height);
        settings.settingsObj = std::make_unique<NavierStokesSettings::Json>(
            NavierStokesSettings::Json::parse(Resources::text("settingsAndroid").value()));
        GameObject& camera = scene.createObject("Main Camera");
        sim = &camera.addComponent<NavierStokesSim>();
        sim->Settings = &settings;
        sim->myGradients = BuiltinGradients::all();
        plane = &scene.createObject("Plane").addComponent<DisplayPlane>();
    }
    ~SimHarness() {
        Graphics::setRecorder(nullptr);
        Screen::clearOverride();
        GpuEnabled::set(true);
    }

    // Sets the "current" of a parameter; a list takes {"name", "value"}.
    void set(const std::string& section, const std::string& name, const nlohmann::ordered_json& value) {
        (*settings.settingsObj)["sections"][section][name]["current"] = value;
    }
    void setList(const std::string& section, const std::string& name, const nlohmann::ordered_json& value) {
        set(section, name, {{"name", value.is_string() ? value.get<std::string>() : value.dump()}, {"value", value}});
    }

    // Activates the scene (start step) and runs that first frame.
    void begin() {
        sceneRef->activate();
        frame();
    }
    void frame() {
        clock.advance(frameSeconds);
        host.runFrame();
    }

    NavierStokesSettings settings;
    PassRecorder recorder;
    NavierStokesSim* sim = nullptr;
    DisplayPlane* plane = nullptr;
    Scene* sceneRef = &scene;
};
