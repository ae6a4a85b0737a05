// The fluid: a stable-fluids solver on the GPU (vorticity confinement, divergence, Jacobi pressure,
// gradient subtraction, semi-Lagrangian advection) on ping-pong render targets, the splats that
// fingers make, and the composition of the displayed picture into `result`. The host calls start()
// once, update() (the frame step) once per rendered frame and fixedUpdate() per fixed step; the menu,
// presets and gallery call resChanged / setShaderParams / setBackgroundImage. Owns the pass material
// `smat`, the three pairs, `result` and the background textures; temporary targets are borrowed from
// RenderTargetPool within one frame step. Main thread only.
//
// Members are grouped by subsystem; the fingers, taps and menu button are in NavierStokesSimTouch.cpp,
// and the music keeps its own state in the scene's FingerSounds (input/TouchMusic).
#pragma once
#include <map>
#include <optional>
#include <memory>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"
#include "platform/gpu/Texture.h"
#include "platform/input/Finger.h"
#include "platform/media/PictureLoad.h"
#include "platform/sys/Color.h"
#include "platform/sys/Vector2.h"
#include "settings/SettingsEvents.h"
#include "simulation/ColorGradient.h"
#include "simulation/QualityGovernor.h"
#include "simulation/RenderTextureDoubleBuffered.h"

class GameObject;
class NavierStokesSettings;
class FingerSounds;

class NavierStokesSim : public Component {
public:
    NavierStokesSim();
    ~NavierStokesSim() override;

    // --- Scene wiring and state (declaration order as the design lists it) ------------------
    NavierStokesSettings* Settings = nullptr;
    // The program of the twenty passes; when the scene leaves it null, the sim loads its own once.
    const Shader* NavierStokesSimShader = nullptr;
    std::unique_ptr<Material> smat;            // the pass material, new at every rebuild
    float timeBetweenBigExplosions = 0;        // seconds since the last triple-tap burst
    GameObject* menuButton = nullptr;
    // The menu panel the button opens (its PanelAnimator tells whether it is open). While it is
    // open the button stays, since it is how a touch user closes it, and a tap on the fluid closes it.
    GameObject* menuWindow = nullptr;
    std::unique_ptr<RenderTextureDoubleBuffered> density;   // dye: RGBA half on the dye grid
    std::unique_ptr<RenderTextureDoubleBuffered> velocity;  // RG half on the simulation grid
    std::unique_ptr<RenderTextureDoubleBuffered> pressure;  // R half on the simulation grid
    std::stack<RenderTarget*> bloomFBO;        // bloom levels during one bloom chain
    RenderTarget* curlOrDivergence = nullptr;  // borrowed: curl, then divergence
    RenderTarget* bloom = nullptr;             // borrowed
    RenderTarget* sunraysTemp = nullptr;       // borrowed
    RenderTarget* effectLayer = nullptr;       // borrowed
    std::unique_ptr<RenderTarget> result;      // the composed picture, dye grid, persistent
    RenderTarget* sunrays = nullptr;           // borrowed
    std::vector<ColorGradient> myGradients;    // the gradient colour mode's gradients
    std::map<Vector2, Color> assignedColors;   // colour per finger start position (pixels)
    float hue = 0;                             // 0..1, the "RGB" mode
    float hueColor = 0;                        // 0..1, the "Random Time" mode
    int hueDir = 0;                            // 0 rising, 1 falling
    float colorUpdateTimer = 0;                // seconds, the "Random Time" mode
    float dyeShare = 1;                        // 0..1, the dye splat's strength (fluidPace() for fingers)
    float aspectRatio = 1;                     // long screen side / short screen side
    int passDisplay = -1, passSplat = -1, passAdvection = -1, passDivergence = -1, passCurl = -1,
        passVorticity = -1, passPressure = -1, passGradientSubtract = -1, passClear = -1, sunrayMask = -1,
        sunrayShader = -1, bloomFinal = -1, bloomBlur = -1, bloomPrefilter = -1, passBorder = -1, blurPass = -1,
        passFlarePre = -1, passFlareDown = -1, passFlareUp = -1, passFlareFinal = -1;
    int passResample = -1;                     // carries the fields over to new grids at a rebuild
    float widthBefore = 0;                     // screen width in pixels at the last rebuild
    std::stack<RenderTarget*> _mipStack;       // flare levels during one flare chain

    // The pass names in lookup order; one GLSL file per pass in the shader resources.
    static const std::vector<std::string>& passNames();

    // --- Host steps ---------------------------------------------------------------------
    void start() override;
    void update() override;       // the frame step
    void fixedUpdate() override;  // NavierStokesSimTouch.cpp

    // --- Render targets -----------------------------------------------------------------
    void clearRT(RenderTarget& target);
    RenderTarget& GetTempRT(int width, int height, bool rgb);  // oriented: width along the long axis
    void ReleaseRT();
    Routine releaseRTs();

    // --- Shader parameters --------------------------------------------------------------
    bool hasMaterial() const { return smat != nullptr; }
    void collectShaderPasses();
    void setShaderParams();
    // What its own Settings announce: every save uploads the standing parameters again (once the
    // material exists); a preset's sections rebuild the targets as well.
    void settingsChanged(const SettingsChange& change);
    void setShaderTime();  // "dt": one solver step's fluid time, as solverSteps() last chose it

    // A slow frame or a stall must not make one solver step jump far, or vorticity confinement
    // overshoots and the fluid turns to grain. A frame's fluid time ("Speed" x frame time) is split
    // into steps of at most maxSolverStep; past maxSolverSteps the fluid slows down instead.
    static constexpr float maxSolverStep = 0.025f;  // seconds of fluid time per solver step
    static constexpr int maxSolverSteps = 2;
    int solverSteps();  // how many steps this frame runs; sets solverStepSeconds
    float solverStepSeconds = 0;
    // The share of this frame's time the fluid runs (1, or less once it slows down as above).
    // Fingers splat every fixed step, in real time; their dye is scaled by this share, or slow
    // frames would pour in dye faster than the slowed fluid carries it off and wash it white.
    float fluidPace() const;

    // --- Resolution ---------------------------------------------------------------------
    void resChanged();
    void resolutionChanged();
    void simResolutionChanged();
    void setBackgroundImage(std::unique_ptr<Texture> texture);  // null: the built-in "Test"
    // The stored picture is being decoded (off the main thread); the background colour shows meanwhile.
    bool backgroundLoading() const { return backgroundLoad.has_value(); }
    void setCam() {}  // the display plane fills the window by itself

    // --- Adaptive quality -----------------------------------------------------------------
    // With "Device" / "Adaptive quality" on, the governor steps the grids (and, on the web, the
    // pixel ratio) below the user's choice while frames come late; each step rebuilds.
    QualityGovernor quality;
    // "Adapted to 1024 to hold the frame rate" while the dye grid is below the user's choice; else empty.
    std::string adaptedNote() const;

    // --- Rest (NavierStokesSimRest.cpp) -----------------------------------------------------
    // With no finger down, the autopilot and the tilt force off and the picture settled for
    // restAfter seconds (the dye faded below what a screen shows; or, where the dye does not fade,
    // the velocity's largest value below restSpeed), the frame step simulates and draws
    // nothing: `result` keeps the settled picture. Any splat, setting, picture or rebuild wakes it
    // for at least awakeFor seconds. The app slows its frames down while the fluid rests.
    void wake();
    bool atRest() const { return resting; }
    long long fluidFrames = 0;  // frame steps that simulated and composed the fluid
    static constexpr float restSpeed = 0.15f;   // simulation-grid texels per second
    static constexpr float invisibleDye = 0.003f;  // below a step of an 8-bit screen
    static constexpr float restAfter = 1.0f;    // seconds of settled velocity
    static constexpr float awakeFor = 1.0f;     // seconds simulated after anything stirs
    static constexpr float restCheckEvery = 0.25f;  // seconds between reads of the velocity

    // --- Simulation passes --------------------------------------------------------------
    void SetForce(float x, float y);
    void addCurlAndVorticity();
    void addDivergence();
    void addBorderEffects();
    void clearPressure();
    void addPressure();
    void velocityGradientSubstract();
    void addVelocityAdvection();
    void addDensityAdvection();
    void display();

    // --- Post effects (NavierStokesSimEffects.cpp) ----------------------------------------
    void addBloom();
    void addSunraysEffect();
    void addEffects();

    // --- Splats -------------------------------------------------------------------------
    void Splat(Finger& finger, const std::string& action);
    void velocitySplash(const Finger& finger);
    void densitySplash(const Finger& finger);
    Color getSplashColor(const Finger& finger);

    // --- Touch and music (NavierStokesSimTouch.cpp) ---------------------------------------
    void tap(const Finger& finger);        // the touch facility's tap notification
    void initialSplat(bool playsound);     // ten bursts at random places
    void hideMenu();  // keeps the button while the menu is open (with "Tap menu": tries again later)
    void showMenuNoInput();
    void showMenuBtnIfNotTapMenu();
    void adjustSoundsPerFinger(const Finger& finger);
    void adjustSounds(int count);
    // The scene's finger-driven music, which keeps its own state; null: no sound in this scene.
    FingerSounds* sounds = nullptr;
    Vector2 getRandomSplatVector();  // pixels, up to a tenth of the screen on each axis
    // The tap burst: `range` velocity and dye splats, three per frame end after the first.
    Routine Splash(int range, Finger finger, bool sound);
    bool menuOpen() const;
    bool menuButtonShown() const;

    // --- Helpers for readers of the grid ------------------------------------------------
    static bool landscape();  // the screen is strictly wider than high
    const Texture* backgroundTexture() const { return background.get(); }

private:
    bool flag(const char* section, const char* name) const;
    float number(const char* section, const char* name) const;
    std::string listText(const char* section, const char* name) const;
    std::string listNameText(const char* section, const char* name) const;
    bool effectsOn() const;  // flare or chromatic aberration
    // Long sides of the dye and simulation grids in pixels, from the "Fluid" lists (dye: 1024 when unset).
    float dyeLongSide() const;
    float simLongSide() const;
    // Width and height of a grid with these sides, its long side along the screen's long axis.
    static std::pair<int, int> oriented(int longSide, int shortSide);
    // The oriented size of a grid `longSide` pixels long: cut toward zero, every side at least 1 and
    // at most maxGridSide, so no option value or window shape can ask the GPU for the impossible.
    std::pair<int, int> grid(float longSide) const;
    // Booleans in exception and log texts.
    static const char* truth(bool value) { return value ? "True" : "False"; }
    void measureScreen();
    // The rungs of adaptive quality below the user's choice: lower "Resolution" values, then lower
    // "Complexity" values (each highest first), then the pixel ratio's steps.
    struct QualityLadder {
        std::vector<float> dye, sim;
        int ratio = 0;
        int depth() const { return static_cast<int>(dye.size() + sim.size()) + ratio; }
    };
    QualityLadder qualityLadder() const;
    float userDyeLongSide() const;
    bool adaptQuality();  // feeds the governor this frame; true when it rebuilt
    // Draws `from` resampled into `into` (a field of the grids being replaced into its new target).
    void carryOver(RenderTarget& from, RenderTarget& into, bool isVelocity);
    bool builtLandscape = false;  // the screen's orientation at the last rebuild
    bool rests();          // decides this frame step; logs the change
    // Whether the picture can no longer change visibly (see above); reads back.
    bool settled();
    bool resting = false;
    double awakeUntil = 0, settledSince = -1, nextRestCheck = 0;  // engine seconds
    RenderTarget& borrowSimGrid();  // a two-channel temporary target of the simulation grid
    void advance(RenderTextureDoubleBuffered& pair, int pass);
    void loadBackground();
    static Vector4 texelSize(int width, int height);
    // Effect chains; each returns the last target it drew, still borrowed.
    RenderTarget& bloomDownPhase(RenderTarget& first, int smallest);
    RenderTarget& bloomUpPhase(RenderTarget& last);
    RenderTarget& flareDownPhase(RenderTarget& start, int width, int halfHeight);
    RenderTarget& flareUpPhase(RenderTarget& last);
    void addFlareChain(RenderTarget& dye);

    SettingsEvents::Subscription settingsSubscription =
        SettingsEvents::subscribe(SettingsEvents::Order::simulation, [this](const SettingsChange& c) { settingsChanged(c); });
    std::unique_ptr<Shader> ownShader;        // used when the scene assigned none
    std::unique_ptr<Texture> background;      // the picture bound to "_background"
    std::unique_ptr<Texture> colorTexture;    // the position-based gradient picture
    bool trimPending = false;                 // a rebuild freed targets since the last sweep
    std::optional<PictureLoad> backgroundLoad;  // the stored picture, while it is decoded
    int backgroundLoadSide = 0;               // the screen's longer side it is decoded to cover
    int backgroundSide = 0;                   // the same for `background`; 0 for the built-in picture
    void takeBackground();                    // the decoded picture, once it is ready
    void setBackgroundType();                 // "_backgroundImg" and "_useBackgroundColor"
};
