// The frame driver, render targets, shader parameters and rebuild of NavierStokesSim.
#include "simulation/NavierStokesSim.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/Host.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/PixelRatio.h"
#include "platform/gpu/RenderTargetPool.h"
#include "platform/gpu/Screen.h"
#include "platform/input/Accelerometer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/FreedMemory.h"
#include "platform/sys/Log.h"
#include "settings/JsonReader.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/CustomException.h"
#include "simulation/FingerSounds.h"

namespace {
// Pixels along a grid's long side at most: twice the finest "Resolution" option, beyond which a
// damaged option list would only exhaust GPU memory.
constexpr int maxGridSide = 4096;

// Cuts toward zero and keeps the result in 1..most. The cap is applied while the value is still a
// float, so a huge number cannot overflow the int conversion; NaN fails the comparison and gives
// 1.
int wholePixels(float value, int most) { return value >= 1 ? static_cast<int>(std::min(value, float(most))) : 1; }

// The fields repeat at their edges, so advection wraps across a "Connected" border by sampling;
// the effects' temporary targets clamp.
void wrapping(RenderTextureDoubleBuffered& field) {
    // Both halves need the setting, because passes read from one and write to the other in turn.
    field.A->setRepeat(true);
    field.B->setRepeat(true);
}
}  // namespace

NavierStokesSim::NavierStokesSim() = default;

NavierStokesSim::~NavierStokesSim() {
    // Borrowed targets go back, so the pool can lend them to the next simulation.
    for (auto* target : {curlOrDivergence, bloom, sunraysTemp, effectLayer, sunrays}) RenderTargetPool::releaseTemporary(target);
}

const std::vector<std::string>& NavierStokesSim::passNames() {
    static const std::vector<std::string> names = {
        "DISPLAY", "SPLAT", "ADVECTION", "DIVERGENCE", "CURL", "VORTICITY", "PRESSURE", "GRADIENT_SUBTRACT",
        "CLEAR", "SUNRAY_MASK", "SUNRAY_SHADER", "BLOOM_BLUR_SHADER", "BLOOM_FINAL_SHADER", "BLOOM_PREFILTER_SHADER",
        "FLAREPRE", "FLAREDOWN", "FLAREUP", "FLAREFINAL", "BORDER", "BLUR", "RESAMPLE"};
    return names;
}

// --- Settings access ------------------------------------------------------------------

bool NavierStokesSim::flag(const char* section, const char* name) const {
    // With no settings attached every flag reads as off; number() likewise falls back to 0.
    return Settings && Settings->getBool(section, name);
}

float NavierStokesSim::number(const char* section, const char* name) const {
    return Settings ? Settings->getFloat(section, name) : 0;
}

std::string NavierStokesSim::listText(const char* section, const char* name) const {
    return Settings ? Settings->listValueText(section, name).value_or("") : "";
}

std::string NavierStokesSim::listNameText(const char* section, const char* name) const {
    return Settings ? Settings->listName(section, name).value_or("") : "";
}

bool NavierStokesSim::effectsOn() const { return flag("Flare", "Enabled") || flag("Chromatic Abb.", "Enabled"); }

float NavierStokesSim::userDyeLongSide() const {
    float r = Settings ? Settings->listValueFloat("Fluid", "Resolution") : 0;
    return r == 0 ? 1024 : r;
}

float NavierStokesSim::dyeLongSide() const {
    int rung = quality.rung();
    if (rung == 0) return userDyeLongSide();
    auto ladder = qualityLadder();
    return ladder.dye.empty() ? userDyeLongSide() : ladder.dye[std::min<size_t>(rung, ladder.dye.size()) - 1];
}

float NavierStokesSim::simLongSide() const {
    float own = Settings ? Settings->listValueFloat("Fluid", "Complexity") : 0;
    int rung = quality.rung();
    if (rung == 0) return own;
    auto ladder = qualityLadder();
    int simRung = std::min(rung - static_cast<int>(ladder.dye.size()), static_cast<int>(ladder.sim.size()));
    return simRung > 0 ? ladder.sim[simRung - 1] : own;
}

namespace {
// The option values of a list below `below`, highest first, each once.
std::vector<float> lowerOptions(const NavierStokesSettings& settings, const char* name, float below) {
    std::vector<float> values;
    for (const auto& entry : JsonReader::elements(JsonReader::member(settings.parameter("Fluid", name), "all"))) {
        const auto* value = JsonReader::member(&entry, "value");
        if (!value || !value->is_number()) continue;
        float v = value->get<float>();
        if (v >= 1 && v < below && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    }
    std::sort(values.rbegin(), values.rend());
    return values;
}
}  // namespace

NavierStokesSim::QualityLadder NavierStokesSim::qualityLadder() const {
    QualityLadder ladder;
    if (!Settings) return ladder;
    ladder.dye = lowerOptions(*Settings, "Resolution", userDyeLongSide());
    ladder.sim = lowerOptions(*Settings, "Complexity", Settings->listValueFloat("Fluid", "Complexity"));
    ladder.ratio = PixelRatio::steps();
    return ladder;
}

std::string NavierStokesSim::adaptedNote() const {
    if (quality.rung() == 0) return "";
    float dye = dyeLongSide();
    if (dye == userDyeLongSide()) return "";
    return "Adapted to " + std::to_string(static_cast<int>(dye)) + " to hold the frame rate";
}

bool NavierStokesSim::adaptQuality() {
    // A run at a fixed frame time (tests, recordings of a script) has no real frame rate to hold.
    if (!Host::exists() || Host::current().hasFixedFrameDelta()) return false;
    bool on = flag("Device", "Adaptive quality");
    QualityLadder ladder = on ? qualityLadder() : QualityLadder{};
    const Host& host = Host::current();
    float dyeBefore = dyeLongSide(), simBefore = simLongSide();
    if (!quality.frame(host.time().deltaTime, host.targetFrameRate(), ladder.depth())) return false;
    int ratioRung = std::clamp(quality.rung() - static_cast<int>(ladder.dye.size() + ladder.sim.size()), 0, ladder.ratio);
    PixelRatio::lower(ratioRung);  // the canvas's new size rebuilds through the width check
    Log::write("Adaptive quality: step " + std::to_string(quality.rung()) + " of " + std::to_string(ladder.depth()) +
               " (dye " + std::to_string(static_cast<int>(dyeLongSide())) + ", solver " +
               std::to_string(static_cast<int>(simLongSide())) + ", pixel ratio " + std::to_string(ratioRung) + " steps down)");
    if (dyeLongSide() == dyeBefore && simLongSide() == simBefore) return false;
    resChanged();
    return true;
}

// A square screen counts as portrait.
bool NavierStokesSim::landscape() { return Screen::width() > Screen::height(); }

std::pair<int, int> NavierStokesSim::oriented(int longSide, int shortSide) {
    return landscape() ? std::pair{longSide, shortSide} : std::pair{shortSide, longSide};
}

// Relies on aspectRatio, so measureScreen() must have run for the current window. A long side of
// 1024 on a 2000 x 1000 screen gives 1024 x 512; on a 1000 x 2000 screen it gives 512 x 1024.
std::pair<int, int> NavierStokesSim::grid(float longSide) const {
    int most = std::min(maxGridSide, RenderTarget::maxSide());
    int side = wholePixels(longSide, most);
    return oriented(side, wholePixels(side / aspectRatio, most));
}

Vector4 NavierStokesSim::texelSize(int width, int height) { return {1.0f / width, 1.0f / height, 0, 0}; }

// --- Host steps -----------------------------------------------------------------------

void NavierStokesSim::start() {
    if (Host::exists()) Host::current().setTargetFrameRate(60);
    if (flag("Others", "Tap menu")) hideMenu();
    // The sweep must run even when the first rebuild throws, or a later borrow is held for good.
    try {
        resChanged();
    } catch (...) {
        startRoutine(releaseRTs());
        throw;
    }
    startRoutine(releaseRTs());
}

void NavierStokesSim::update() {
    if (widthBefore != static_cast<float>(Screen::width())) {
        resChanged();
        return;
    }
    takeBackground();
    if (rests()) return;
    if (adaptQuality()) return;
    ++fluidFrames;
    if (flag("Device", "Gyrosensor")) {
        Vector2 tilt = Accelerometer::read();
        SetForce(tilt.x, tilt.y);
    }
    std::string borders = listText("Fluid", "Borders");
    bool borderPass = borders == "Connected" || borders == "No walls";
    for (int step = solverSteps(); step > 0; --step) {
        setShaderTime();
        addCurlAndVorticity();
        addDivergence();
        if (borderPass) addBorderEffects();
        clearPressure();
        addPressure();
        velocityGradientSubstract();
        addVelocityAdvection();
        addDensityAdvection();
    }
    if (flag("Bloom", "Enabled")) addBloom();
    if (flag("Sunrays", "Enabled")) addSunraysEffect();
    if (effectsOn()) addEffects();
    display();
}

// --- Render targets -------------------------------------------------------------------

void NavierStokesSim::clearRT(RenderTarget& target) { RenderTextureDoubleBuffered::clearRT(target); }

RenderTarget& NavierStokesSim::GetTempRT(int width, int height, bool rgb) {
    // Extreme window shapes make short sides below one pixel; a target has at least one.
    int most = RenderTarget::maxSide();
    // The sides are clamped before orientation, so the first argument is the long-axis length
    // whichever way the screen is turned.
    auto [w, h] = oriented(std::clamp(width, 1, most), std::clamp(height, 1, most));
    return RenderTargetPool::getTemporary(w, h, rgb ? RenderTextureFormat::ARGBHalf : RenderTextureFormat::RGHalf);
}

void NavierStokesSim::ReleaseRT() {
    for (RenderTarget* target : RenderTarget::all())
        if (target->name().rfind("TempBuffer", 0) == 0) RenderTargetPool::releaseTemporary(target);
    // The garbage collection: sizes unused since the last sweep, and what the driver freed since.
    if (RenderTargetPool::collectUnused() > 0 || trimPending) FreedMemory::returnToSystem();
    trimPending = false;
}

// Runs without end: one sweep, then a five-second wait.
Routine NavierStokesSim::releaseRTs() {
    for (;;) {
        ReleaseRT();
        co_await Seconds{5.0f};
    }
}

// --- Shader parameters ----------------------------------------------------------------

void NavierStokesSim::collectShaderPasses() {
    int* fields[] = {&passDisplay, &passSplat, &passAdvection, &passDivergence, &passCurl, &passVorticity,
                     &passPressure, &passGradientSubtract, &passClear, &sunrayMask, &sunrayShader, &bloomBlur,
                     &bloomFinal, &bloomPrefilter, &passFlarePre, &passFlareDown, &passFlareUp, &passFlareFinal,
                     &passBorder, &blurPass, &passResample};
    const auto& names = passNames();
    for (size_t i = 0; i < names.size(); ++i) *fields[i] = smat->findPass(names[i]);
}

void NavierStokesSim::settingsChanged(const SettingsChange& change) {
    if (&change.source != Settings) return;
    if (change.saved() && hasMaterial()) setShaderParams();
    if (change.kind == SettingsChange::Kind::sectionsReplaced) resChanged();
}

void NavierStokesSim::setShaderParams() {
    wake();  // a setting changed: the picture is composed anew
    try {
        if (!smat) throw std::runtime_error("no material");
        Material& m = *smat;
        m.setFloat("_NoWalls", listText("Fluid", "Borders") == "Walls" ? 0.0f : 1.0f);
        m.setFloat("_BloomIntensity", number("Bloom", "Intensity"));
        m.setFloat("_BloomThreshold", number("Bloom", "Threshold"));
        m.setFloat("amplifyBloomSaturation", flag("Bloom", "Amplify saturation") ? 1.0f : 0.0f);
        m.setFloat("_BloomRadial", flag("Bloom", "Bloom radial") ? 1.0f : 0.0f);
        m.setFloat("fastDissasipation", flag("Fluid", "Fast dissipation") ? 1.0f : 0.0f);
        m.setFloat("_SunraysDensity", number("Sunrays", "Density"));
        m.setFloat("_SunraysExposure", number("Sunrays", "Exposure"));
        m.setFloat("_SunraysIterations", number("Sunrays", "Iterations"));
        m.setFloat("_SunraysWeight", number("Sunrays", "Weight"));
        if (!density) throw std::runtime_error("no dye targets");
        m.setVector("dyeTexelSize", texelSize(density->A->width(), density->A->height()));
        m.setInt("_Shading", flag("Fluid", "Nuances") ? 1 : 0);
        m.setInt("_Bloom", flag("Bloom", "Enabled") ? 1 : 0);
        m.setInt("_Sunrays", flag("Sunrays", "Enabled") ? 1 : 0);
        m.setColor("_backgroundColor", Color::parseHtml(Settings ? Settings->getText("Background", "Color").value_or("") : "")
                                           .value_or(Color(0, 0, 0, 1)));
        setBackgroundType();
        if (listNameText("Color", "Type") == "Pos. based gradient") {
            std::string index = Settings ? Settings->imageIndexText("Color", "Pos. based gradient").value_or("") : "";
            colorTexture = Texture::fromResource("Textures/" + index);
            m.setTexture("_colorTex", colorTexture.get());
        }
        m.setFloat("dir", flag("Fluid", "Invert direction") ? -1.0f : 1.0f);
        m.setFloat("curl", number("Fluid", "Vorticity"));
    } catch (...) {
        throw CustomException(std::string("Set shader params not possible") + truth(!smat));
    }
}

// At speed 1 a frame of 1/60 s fits in one step of about 0.0167 s. At speed 2 it holds 0.033 s,
// which is 1.33 maximum steps, so two steps of 0.0167 s run. A 0.1 s stall at speed 1 would want
// four steps but gets two of 0.025 s, so half of its fluid time is dropped.
int NavierStokesSim::solverSteps() {
    float frame = Host::exists() ? Host::current().time().deltaTime : 0.0f;
    float fluidSeconds = std::max(0.0f, number("Fluid", "Speed") * frame);
    // The small subtraction keeps a quotient that rounding pushed just above a whole number from
    // costing an extra step. With no fluid time at all, one step of length 0 still runs.
    int steps = std::clamp(static_cast<int>(std::ceil(fluidSeconds / maxSolverStep - 1e-4f)), 1, maxSolverSteps);
    solverStepSeconds = std::min(fluidSeconds / static_cast<float>(steps), maxSolverStep);
    return steps;
}

float NavierStokesSim::fluidPace() const {
    float frame = Host::exists() ? Host::current().time().deltaTime : 0.0f;
    float wanted = number("Fluid", "Speed") * frame;
    if (!(wanted > 0)) return 1;
    return std::min(1.0f, maxSolverStep * static_cast<float>(maxSolverSteps) / wanted);
}

// Must follow solverSteps(), which chooses the value. Unlike setShaderParams(), a failure is only
// logged, and the frame goes on.
void NavierStokesSim::setShaderTime() {
    try {
        if (!smat) throw std::runtime_error("no material");
        smat->setFloat("dt", solverStepSeconds);
    } catch (...) {
        Log::write(std::string("While setting shader time there was a problem") + truth(!smat));
    }
}

// --- Resolution -----------------------------------------------------------------------

void NavierStokesSim::measureScreen() {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float shortSide = std::min(w, h);
    // At least 1 in either orientation; a window with a zero side gets 1 instead of a division by
    // zero.
    aspectRatio = shortSide > 0 ? std::max(w, h) / shortSide : 1.0f;
}

void NavierStokesSim::resChanged() {
    wake();
    measureScreen();
    colorUpdateTimer = 0;
    timeBetweenBigExplosions = 0;
    if (sounds) sounds->gridsRebuilt();
    assignedColors = {};
    if (!NavierStokesSimShader && !ownShader)
        ownShader = std::make_unique<Shader>(Shader::fromResources("shaders/", passNames(), "shaders/Common"));
    smat = std::make_unique<Material>(NavierStokesSimShader ? *NavierStokesSimShader : *ownShader);
    resolutionChanged();
    simResolutionChanged();
    collectShaderPasses();
    loadBackground();
    setShaderParams();
    smat->prepare();  // the passes as the settings now switch them, compiled before the first draw
    // Unloading what nothing uses any more: the pool's targets are of the old grids' sizes, and the
    // memory the old targets held goes back to the system now and, once the driver has let go of
    // all of it, at the next sweep.
    RenderTargetPool::collectFree();
    FreedMemory::returnToSystem();
    trimPending = true;
    widthBefore = static_cast<float>(Screen::width());
    builtLandscape = landscape();
}

// The stored picture is decoded on a worker, with the checks and the reduction of a freshly picked
// one: a large file never stalls a frame and costs no more than the screen needs. Until it is
// ready the background colour shows (or the picture shown so far, at a rebuild). A picture that
// already covers a screen of this longer side is kept: it is what the file would give again.
void NavierStokesSim::loadBackground() {
    const int side = std::max({Screen::width(), Screen::height(), 1});
    if ((backgroundSide == side && background) || (backgroundLoad && backgroundLoadSide == side)) {
        if (smat) smat->setTexture("_background", background.get());
        return;
    }
    backgroundLoad.reset();
    auto* store = PreferenceStore::instance();
    std::error_code ec;
    const auto file = store ? store->dataDir() / "Photo.png" : std::filesystem::path();
    if (!store || !std::filesystem::exists(file, ec)) {
        Log::write("No saved background image found. Use default.");
        setBackgroundImage(nullptr);
        return;
    }
    int keptSide = backgroundSide;
    if (!background) setBackgroundImage(nullptr);
    else if (smat) smat->setTexture("_background", background.get());
    backgroundSide = keptSide;
    backgroundLoad = PictureLoad::start(file, Screen::width(), Screen::height());
    backgroundLoadSide = side;
    takeBackground();  // ready at once in a deterministic run and in a browser
}

void NavierStokesSim::takeBackground() {
    if (!backgroundLoad || !backgroundLoad->ready()) return;
    auto loaded = backgroundLoad->take();
    backgroundLoad.reset();
    if (!loaded.picture) {
        Log::write("No saved background image found. Use default.");
        setBackgroundImage(nullptr);
    } else {
        const Bitmap& picture = *loaded.picture;
        // Its mipmaps follow the size it loads at; the worker made them.
        setBackgroundImage(Texture::fromLevels(picture.width, picture.height, picture.pixels, loaded.mipmaps));
        backgroundSide = backgroundLoadSide;
    }
    if (smat) setBackgroundType();
}

void NavierStokesSim::setBackgroundType() {
    std::string type = listNameText("Background", "Type");
    // While the stored picture is on its way, its place shows the background colour.
    bool waiting = type == "Image" && backgroundLoad && backgroundSide == 0;
    smat->setInt("_backgroundImg", type == "Image" && !waiting ? 1 : 0);
    smat->setInt("_useBackgroundColor", type == "Color" || waiting ? 1 : 0);
}

// The new grids start from the old ones resampled (dye, the shown picture and velocity), so the
// fluid survives a rotation, a resize and a step of adaptive quality; pressure starts at rest.
void NavierStokesSim::carryOver(RenderTarget& from, RenderTarget& into, bool isVelocity) {
    int pass = smat ? smat->findPass("RESAMPLE") : -1;
    if (pass < 0) return;
    smat->setTexture("uSource", &from);
    smat->setVector("sourceSize", {float(from.width()), float(from.height()), 0, 0});
    smat->setVector("targetSize", {float(into.width()), float(into.height()), 0, 0});
    smat->setFloat("resampleTurned", landscape() != builtLandscape ? 1.0f : 0.0f);
    smat->setFloat("resampleVelocity", isVelocity ? 1.0f : 0.0f);
    Graphics::blit(*smat, pass, into);
}

void NavierStokesSim::resolutionChanged() {
    measureScreen();
    auto oldDensity = std::move(density);
    auto oldResult = std::move(result);
    auto [w, h] = grid(dyeLongSide());
    density = std::make_unique<RenderTextureDoubleBuffered>(w, h, 0, RenderTextureFormat::ARGBHalf, "density");
    wrapping(*density);
    result = std::make_unique<RenderTarget>(w, h, RenderTextureFormat::ARGBHalf);
    result->create();
    clearRT(*result);
    if (oldDensity) {
        carryOver(oldDensity->Get(), density->Get(), false);
        if (oldResult) carryOver(*oldResult, *result, false);
        oldDensity->Dispose();
        if (oldResult) oldResult->release();
    }
}

void NavierStokesSim::simResolutionChanged() {
    auto oldVelocity = std::move(velocity);
    auto oldPressure = std::move(pressure);
    auto [w, h] = grid(simLongSide());
    velocity = std::make_unique<RenderTextureDoubleBuffered>(w, h, 0, RenderTextureFormat::RGHalf, "velocity");
    pressure = std::make_unique<RenderTextureDoubleBuffered>(w, h, 0, RenderTextureFormat::RHalf, "pressure");
    wrapping(*velocity);
    wrapping(*pressure);
    if (oldVelocity) {
        carryOver(oldVelocity->Get(), velocity->Get(), true);
        oldVelocity->Dispose();
        if (oldPressure) oldPressure->Dispose();
    }
}

void NavierStokesSim::setBackgroundImage(std::unique_ptr<Texture> texture) {
    // A picture handed in (a pick) is the one the stored file holds, at this screen's size.
    backgroundSide = texture ? std::max({Screen::width(), Screen::height(), 1}) : 0;
    backgroundLoad.reset();  // a stored picture still on its way must not replace this one
    wake();
    background = texture ? std::move(texture) : Texture::fromResource("Test");
    if (smat) smat->setTexture("_background", background.get());
}
