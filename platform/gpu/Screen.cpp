/*
 * Answers the screen's size from the override when one is set, else from the live window, asked
 * anew on each call; setOverride and clearOverride switch between the two sources.
 */
#include "platform/gpu/Screen.h"

#include "platform/gpu/Window.h"

std::optional<Screen::Size>& Screen::override() {
    static std::optional<Size> size;
    return size;
}

int Screen::width() {
    if (override()) return override()->width;
    return Window::instance() ? Window::instance()->width() : 0;
}

int Screen::height() {
    if (override()) return override()->height;
    return Window::instance() ? Window::instance()->height() : 0;
}

void Screen::setOverride(int width, int height) { override() = Size{width, height}; }
void Screen::clearOverride() { override().reset(); }
