// An axis-aligned rectangle in window pixels, origin at the top left, y downwards (as ImGui and
// screenshots have it). The layout computes one per interface object; hit tests read them.
#pragma once
#include <algorithm>

#include "platform/sys/Vector2.h"

struct UiRect {
    float x = 0, y = 0;           // top-left corner, pixels
    float width = 0, height = 0;  // pixels

    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    UiRect intersect(const UiRect& o) const {
        float left = std::max(x, o.x), top = std::max(y, o.y);
        float right = std::min(x + width, o.x + o.width), bottom = std::min(y + height, o.y + o.height);
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
};
