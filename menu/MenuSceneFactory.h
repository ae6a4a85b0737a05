// Builds the whole settings interface on the scene object "Canvas": the menu button, the menu
// panel with its scroll view and row container, the nine hidden row templates, the on-screen
// screenshot and record buttons, the rating panel, the colour-picker panel, the question asked
// before a preset is replaced and the offer to keep a look that came by link, and wires a
// UIStateMachineFluid to all of them. Called once by the scene builder; the tests use it as their
// fixture. The scene owns everything made here. Main thread only.
#pragma once

class GameObject;
class NavierStokesSettings;
class Scene;
class UIStateMachineFluid;

class MenuSceneFactory {
public:
    struct Made {
        UIStateMachineFluid* menu = nullptr;
        GameObject* menuButton = nullptr;        // opens and closes the menu panel
        GameObject* screenshotButton = nullptr;  // "ScreenshotBtn": its Button's onClick is the caller's
        GameObject* recordButton = nullptr;      // "RecBtn": its Button's onClick is the caller's
        GameObject* colorPickerPanel = nullptr;
    };

    // `canvas` gets a Canvas (when it has none), a full-window RectTransform and the menu.
    static Made build(Scene& scene, GameObject& canvas, NavierStokesSettings& settings);

    static constexpr float rowHeight = 56;       // units: a comfortable finger target
    static constexpr float windowWidth = 440;    // units
    static constexpr float windowLeft = 80;      // units: right of the menu button
};
