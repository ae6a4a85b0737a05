// The app's window and its OpenGL ES 3.0 context, made through SDL2: a real window, or SDL's
// offscreen driver when headless (no display needed, same context through EGL). Owns SDL's video
// subsystem for the life of the app. Main thread only.
// Backends: WindowDesktop.cpp (desktop); WindowWeb.cpp (the page's canvas with a WebGL2 context, sized
// by the page's CSS, at the device pixel ratio, with the page's safe-area insets).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

struct WindowInsets {
    float left = 0, top = 0, right = 0, bottom = 0;  // pixels kept clear of notches and rounded corners
};

struct WindowOptions {
    int width = 0, height = 0;  // 0: a portrait window that fits the display
    bool fullscreen = false;
    bool headless = false;
    std::string title = "Vortelle";

    // Pixels per side a window may have. Below the minimum neither the menu nor the fluid's grids
    // have room; above the maximum no GPU makes a surface.
    static constexpr int minimumSide = 200;
    static constexpr int maximumSide = 16384;
};

class Window {
public:
    explicit Window(const WindowOptions& options);  // throws std::runtime_error when no context can be had
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* instance();  // the app's window, null before one exists

    // The GL surface's size in pixels (HiDPI displays give their real pixels): what is really
    // drawn and shown, which may lag behind what SDL reports after a fullscreen toggle.
    int width() const;
    int height() const;
    // Drawable pixels per window coordinate of SDL's mouse events (2 on a HiDPI display).
    float pixelsPerPoint() const;
    float displayDpi() const;  // 0 when the display reports none
    WindowInsets safeAreaInsets() const;  // all 0 on a desktop
    bool headless() const { return isHeadless; }

    // Resizes (headless: changes the offscreen surface), each side kept within the options' limits.
    void setSize(int width, int height);
    void toggleFullscreen();
    // The icon the desktop shows for the window: RGBA pixels, 4 bytes each, top row first. False
    // when the count does not match the size or SDL refuses the picture.
    bool setIcon(int width, int height, const std::vector<std::uint8_t>& rgba);
    // Whether a window shows such an icon at all: not in a browser, where the page's icons stand in.
    static bool showsIcon();
    void swap();
    // The default framebuffer as the window shows it: RGBA, 8 bits per channel, top row first.
    std::vector<std::uint8_t> readPixels() const;

    SDL_Window* sdlWindow() const { return window; }
    void* glContext() const { return context; }

private:
    bool surfaceSize(int& width, int& height) const;  // false without a current EGL surface
    void drawableSize(int& width, int& height) const;
    static void startVideo();  // throws std::runtime_error
    void open(const WindowOptions& options, int width, int height, unsigned flags);  // window and context

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isHeadless = false;
    int headlessWidth = 0, headlessHeight = 0;
};
