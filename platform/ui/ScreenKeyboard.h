// The on-screen keyboard: the interface says each frame whether a text field wants typing. A
// desktop has a real keyboard whose text SDL delivers all along, so nothing happens there
// (ScreenKeyboardDesktop.cpp). A phone's browser shows its keyboard only for a focused HTML input, so
// the web backend focuses the page's hidden input while a field wants text and hands what is typed
// into it to SDL as text and Backspace events (ScreenKeyboardWeb.cpp). Main thread only.
#pragma once

class ScreenKeyboard {
public:
    static void want(bool typing);  // called once a frame by UiSystem
};
