// The interface's link to the window: it owns Dear ImGui's context and its SDL2 and OpenGL ES 3
// backends, draws every Canvas tree of the host's scenes each frame and turns pointer and keyboard
// input into the controls' events. The app makes one, calls init() once its window exists,
// handleEvent() for every SDL event, and draw() each frame after the fluid is drawn. The touch
// facility asks isOverInterface(), which needs no init (unit tests lay the tree out without GL).
// Main thread only; control events run inside draw().
#pragma once
#include "platform/sys/Vector2.h"

struct SDL_Window;
union SDL_Event;
class GameObject;

class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* current();  // the live one, null when none exists

    // Starts ImGui on the window's GL context (also headless: SDL's offscreen driver gives a real
    // window). False, with one log line, when the backends cannot start.
    bool init(SDL_Window* window, void* glContext);
    bool initialized() const { return ready; }

    // Feeds one event; true when the interface takes it (a press that began over the interface
    // and its moves and release, the wheel over it, keys while a text field is being edited).
    bool handleEvent(const SDL_Event& event);
    // Polls the screen-change notifier, lays out and draws every canvas; a no-op before init().
    // While a modal panel is shown the controls drawn before it take no input, and a press that
    // began outside it dismisses it.
    void draw();

    // Esc's first duty: closes an open drop-down list (at the next draw) and says true; false
    // when none is open, so Esc may do what else it does.
    bool closeOpenList();

    // True when a visible interactive control or a visible panel lies under the point (window
    // pixels, origin top left). Lays the trees out first, so it holds for the current state.
    static bool isOverInterface(Vector2 windowPixel);

private:
    void trackPointer(const SDL_Event& event, bool& consumed);
    void updateFont(float pixelsPerUnit);
    void dismissOnOutsidePress(GameObject& modal);
    float pointerScale() const;  // window coordinates to drawable pixels

    SDL_Window* window = nullptr;
    bool ready = false;
    int restoreListener = 0;  // GpuContext's id of the interface's restore
    float fontPixels = 0;             // size the font atlas was built at
    Vector2 pointer{-1e9f, -1e9f};    // window pixels, top-left origin
    bool pointerDown = false;
    bool pressLatch = false;          // a press and release within one frame still clicks
    bool pressCaptured = false;       // the current press began over the interface
    bool freshPress = false;          // a press began since the last draw
    bool listClosing = false;         // closeOpenList() was asked: the next draw closes the lists
    Vector2 pressPoint;               // where it began, window pixels
    long long pointerFinger = -1;     // the SDL finger that drives the pointer, -1: none
    bool fingerPointer = false;
};
