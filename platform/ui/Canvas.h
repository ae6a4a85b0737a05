// The root of an interface tree: an object carrying a Canvas is drawn over the whole window by
// UiSystem, its children laid out in interface units. The menu reads pixelsPerUnit() to size its
// panel (panel height in units = screen height / pixelsPerUnit()). Main thread only.
#pragma once
#include "platform/engine/Component.h"

class Canvas : public Component {
public:
    float scaleFactor = 0;  // pixels per interface unit; 0: automatic (below)
    int sortOrder = 0;      // canvases are drawn in ascending order, later ones on top
    float minimumLongSide = 0;  // units the window's long side has at least; 0: no minimum

    // The effective pixels per unit: scaleFactor, or automatic: the display density (so rows keep
    // their physical size on any phone) but at least the window's short side / 720, so that a
    // window without a known density still gets touch-sized rows. On a window whose long side
    // would have fewer than minimumLongSide units, everything is drawn smaller instead, so that
    // what was laid out for that much still fits (never below a quarter pixel per unit).
    float pixelsPerUnit() const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Canvas>(*this); }
};
