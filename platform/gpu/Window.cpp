#include "platform/gpu/Window.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

namespace {
Window* currentWindow = nullptr;

int withinLimits(int side) { return std::clamp(side, WindowOptions::minimumSide, WindowOptions::maximumSide); }
}  // namespace

Window* Window::instance() { return currentWindow; }

void Window::startVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("Could not start video: ") + SDL_GetError());
}

void Window::open(const WindowOptions& options, int w, int h, unsigned flags) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    w = withinLimits(w);
    h = withinLimits(h);
    flags |= SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) throw std::runtime_error(std::string("Could not open a window: ") + SDL_GetError());
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        throw std::runtime_error(std::string("Could not create an OpenGL ES 3.0 context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);  // the host paces frames itself
    headlessWidth = w;
    headlessHeight = h;
    currentWindow = this;
}

Window::~Window() {
    if (currentWindow == this) currentWindow = nullptr;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::surfaceSize(int& w, int& h) const {
    // SDL reports the size it asked for: after a fullscreen toggle that no window manager carries
    // out (or before one does), or on the offscreen driver, the GL surface keeps its old size while
    // SDL already claims the display's. Drawing and layout must follow the surface we really have.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    EGLint ew = 0, eh = 0;
    if (!eglQuerySurface(display, surface, EGL_WIDTH, &ew) || !eglQuerySurface(display, surface, EGL_HEIGHT, &eh))
        return false;
    if (ew <= 0 || eh <= 0) return false;
    w = ew;
    h = eh;
    return true;
}

void Window::drawableSize(int& w, int& h) const {
    if (surfaceSize(w, h)) return;
    w = h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) {
        w = headlessWidth;
        h = headlessHeight;
    }
}

int Window::width() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return h;
}

float Window::pixelsPerPoint() const {
    // Both from SDL, so the ratio holds even while SDL's idea of the size is ahead of the surface.
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return w > 0 && dw > 0 ? float(dw) / float(w) : 1.0f;
}

void Window::setSize(int w, int h) {
    w = withinLimits(w);
    h = withinLimits(h);
    SDL_SetWindowSize(window, w, h);
    headlessWidth = w;
    headlessHeight = h;
}

void Window::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::setIcon(int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return false;
    // SDL copies the pixels into the window's own icon, so the surface may borrow ours.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::swap() { SDL_GL_SwapWindow(window); }

std::vector<std::uint8_t> Window::readPixels() const {
    int w = width(), h = height();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; flip so the first row is the top of the window.
    std::vector<std::uint8_t> flipped(pixels.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(h - 1 - y) * row, row, flipped.data() + static_cast<size_t>(y) * row);
    return flipped;
}
