#include "menu/MenuLayout.h"

#include <algorithm>

namespace {
bool isLandscape(Vector2 window) { return window.x > window.y; }

// The panel's own width and scale for the width there is.
void fitWidth(MenuLayout::Panel& p, float room) {
    p.width = std::clamp(room, MenuLayout::narrowestPanel, MenuLayout::widestPanel);
    p.scale = room >= MenuLayout::narrowestPanel ? 1.0f : std::max(room, 1.0f) / MenuLayout::narrowestPanel;
}

// The largest scale up to 1 at which `size` fits into `room`.
float fitScale(Vector2 size, Vector2 room) {
    return std::clamp(std::min(room.x / size.x, room.y / size.y), 0.05f, 1.0f);
}
}  // namespace

MenuLayout::Panel MenuLayout::panel(Vector2 window, float leftInset, float b, float viewShare) {
    Panel p;
    if (isLandscape(window)) {
        // Between the menu button and the Shot/Rec column, as tall as the window.
        fitWidth(p, window.x - leftInset - leftColumn - rightColumn);
        p.x = leftColumn;
        p.y = 0;
    } else {
        // Centred; the inset is added to x afterwards, so the room is cut on both sides.
        fitWidth(p, window.x - 2 * (leftInset + margin));
        p.x = (window.x - p.screenWidth()) * 0.5f;
        // Right below the buttons at the top; higher only when it would not fit there.
        p.y = std::max(0.0f, std::min(topStrip, window.y - margin - b));
    }
    p.height = b / p.scale;
    // The view's middle lies 25 units below the panel's; its bottom keeps 8 units from the
    // panel's edge (which also keeps its top below the title).
    const float below = 25, bottomGap = 8;
    float most = std::max(0.0f, p.height - 2 * (below + bottomGap));
    p.viewHeight = std::min(p.height * viewShare, most);
    return p;
}

MenuLayout::Dialog MenuLayout::dialog(Vector2 window, float leftInset, const Panel& panel, Vector2 size,
                                      bool besidePanel) {
    float top = topStrip, bottom = window.y - margin;
    float left = leftInset + margin, right = window.x - margin;
    if (isLandscape(window)) {
        // Beside the panel when it fits there well, else over it; the button columns stay free.
        top = margin;
        left = leftInset + leftColumn;
        right = window.x - rightColumn;
        float beside = leftInset + panel.x + panel.screenWidth() + margin;
        if (besidePanel && right - beside >= size.x * 0.75f) left = beside;
    }
    Dialog d;
    d.scale = fitScale(size, {right - left, bottom - top});
    d.offset = {(left + right) * 0.5f - window.x * 0.5f, (top + bottom) * 0.5f - window.y * 0.5f};
    return d;
}
