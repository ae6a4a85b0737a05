/*
 * Answers each query from one process-wide override when that is set, and otherwise from the
 * current Window. An override always replaces the dpi but the safe area only when it carries one,
 * so the inset arithmetic can still run under a pretended dpi.
 */
#include "platform/ui/DisplayMetrics.h"

#include "platform/gpu/Screen.h"
#include "platform/gpu/Window.h"

namespace {
struct Override {
    float dpi;
    std::optional<UiRect> safeArea;
};
std::optional<Override>& override() {
    static std::optional<Override> value;
    return value;
}
}  // namespace

float DisplayMetrics::dpi() {
    if (override()) return override()->dpi;
    return Window::instance() ? Window::instance()->displayDpi() : 0;
}

float DisplayMetrics::density() {
    float d = dpi();
    // 320 dpi gives 2; an unknown dpi gives 1, so sizes multiplied by it do not shrink to nothing.
    return d > 0 ? d / 160.0f : 1.0f;
}

UiRect DisplayMetrics::safeArea() {
    if (override() && override()->safeArea) return *override()->safeArea;
    WindowInsets insets = Window::instance() ? Window::instance()->safeAreaInsets() : WindowInsets{};
    return {insets.left, insets.top, float(Screen::width()) - insets.left - insets.right,
            float(Screen::height()) - insets.top - insets.bottom};
}

void DisplayMetrics::setOverride(float dpi, std::optional<UiRect> safeArea) { override() = Override{dpi, safeArea}; }
void DisplayMetrics::clearOverride() { override().reset(); }
