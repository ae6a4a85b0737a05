// The app's window and its OpenGL ES 3.0 context, made through SDL2: a real window, or SDL's
// offscreen driver when headless (no display needed, same context through EGL). Owns SDL's video
// subsystem for the life of the app. Main thread only.
// Backends: WindowSdl.cpp (desktop); WindowWeb.cpp (the page's canvas with a WebGL2 context, sized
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
};

class Window {
public:
    explicit Window(const WindowOptions& options);  // throws std::runtime_error when no context can be had
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* instance();  // the app's window, null before one exists

    int width() const;   // drawable size in pixels (HiDPI displays give their real pixels)
    int height() const;
    float displayDpi() const;  // 0 when the display reports none
    WindowInsets safeAreaInsets() const;  // all 0 on a desktop
    bool headless() const { return isHeadless; }

    void setSize(int width, int height);  // resizes (headless: changes the offscreen surface)
    void toggleFullscreen();
    void swap();
    // The default framebuffer as the window shows it: RGBA, 8 bits per channel, top row first.
    std::vector<std::uint8_t> readPixels() const;

    SDL_Window* sdlWindow() const { return window; }
    void* glContext() const { return context; }

private:
    static void startVideo();  // throws std::runtime_error
    void open(const WindowOptions& options, int width, int height, unsigned flags);  // window and context

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isHeadless = false;
    int headlessWidth = 0, headlessHeight = 0;
};
