// Where an interface object sits: a rectangle relative to its parent's, in interface units (the
// Canvas turns units into pixels). Every drawn interface object carries one; the layout (UiLayout)
// fills the computed fields each frame, hit tests and drawing read them. Units: y grows downwards,
// anchors are fractions of the parent's rectangle, (0, 0) its top-left corner.
#pragma once
#include "platform/engine/Component.h"
#include "platform/sys/Vector2.h"
#include "platform/ui/UiRect.h"

class RectTransform : public Component {
public:
    // --- Set by the scene and the menu ------------------------------------------------
    Vector2 anchorMin{0, 0};   // fraction of the parent's rect; equal to anchorMax: a fixed size
    Vector2 anchorMax{0, 0};   // greater than anchorMin on an axis: stretch along it
    Vector2 pivot{0, 0};       // the point of this rect that `position` places (0..1)
    Vector2 position{0, 0};    // offset of the pivot from the anchor point, units
    Vector2 size{100, 40};     // units; on a stretched axis: added to the stretched span
    Vector2 scale{1, 1};       // scales this object and everything under it

    void setWidth(float width) { size.x = width; }
    void setHeight(float height) { size.y = height; }
    // A box of fixed size placed by one anchor point and a pivot.
    RectTransform& place(Vector2 anchor, Vector2 pivotPoint, Vector2 offset, Vector2 boxSize) {
        anchorMin = anchorMax = anchor;
        pivot = pivotPoint;
        position = offset;
        size = boxSize;
        return *this;
    }
    // Fills the parent: anchors 0..1, zero offsets.
    void stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; pivot = {0, 0}; position = {0, 0}; size = {0, 0}; }

    // --- Filled by the layout ---------------------------------------------------------
    UiRect rect;                // where it lies on the window, pixels
    UiRect clip;                // the visible part of it (scroll views cut their content)
    float pixelsPerUnit = 1;    // pixels per interface unit at this object, scale included

    std::unique_ptr<Component> clone() const override { return std::make_unique<RectTransform>(*this); }
};
