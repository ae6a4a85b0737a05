// The app's window and its OpenGL ES 3.0 context, made through SDL2: a real window, or SDL's
// offscreen driver when headless (no display needed, same context through EGL). Owns SDL's video
// subsystem for the life of the app. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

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

    // The GL surface's size in pixels (HiDPI displays give their real pixels): what is really
    // drawn and shown, which may lag behind what SDL reports after a fullscreen toggle.
    int width() const;
    int height() const;
    // Drawable pixels per window coordinate of SDL's mouse events (2 on a HiDPI display).
    float pixelsPerPoint() const;
    float displayDpi() const;  // 0 when the display reports none
    bool headless() const { return isHeadless; }

    void setSize(int width, int height);  // resizes (headless: changes the offscreen surface)
    void toggleFullscreen();
    void swap();
    // The default framebuffer as the window shows it: RGBA, 8 bits per channel, top row first.
    std::vector<std::uint8_t> readPixels() const;

    SDL_Window* sdlWindow() const { return window; }
    void* glContext() const { return context; }

private:
    bool surfaceSize(int& width, int& height) const;  // false without a current EGL surface
    void drawableSize(int& width, int& height) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isHeadless = false;
    int headlessWidth = 0, headlessHeight = 0;
};
