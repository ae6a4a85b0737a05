// The page's way to ask where a control is (tests only: the page offers it in step mode, as
// Module.vortelleControlBox). Answers "x y width height" in canvas pixels, or "" for none.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/ui/UiProbe.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* vortelle_control_box(const char* path) {
    static std::string answer;
    answer.clear();
    if (auto box = UiProbe::box(path ? path : "")) {
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", box->x, box->y, box->width, box->height);
        answer = text;
    }
    return answer.c_str();
}
