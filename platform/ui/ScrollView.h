// A vertical scroll view (the menu's row list). Its first child is the content (with a
// VerticalLayout it grows to hold its rows); the view shows the part of it under its own rect and
// clips the rest. A finger dragged vertically by more than dragThreshold scrolls it, and takes
// the press away from the control it started on; on release it glides on and slows down
// (inertia). The mouse wheel scrolls too. Main thread only.
#pragma once
#include "platform/ui/UiControl.h"

class GameObject;

class ScrollView : public UiControl {
public:
    float dragThreshold = 8;        // units a finger must move before the drag scrolls
    float decelerationRate = 0.1f;  // fraction of the glide speed left after one second
    float wheelStep = 48;           // units per wheel notch

    float offset() const { return scrolled; }     // pixels the content is moved up
    void setOffset(float pixels);                 // clamped by the next layout
    float velocity() const { return glide; }      // pixels per second, positive: content moves up
    void scrollToTop() { scrolled = 0; glide = 0; }
    GameObject* content() const;                  // the first child not being removed, or null

    // The layout reports the view's and the content's heights (pixels) and applies the clamp.
    void setExtent(float viewHeight, float contentHeight);
    // Advances the glide by `seconds` (called while drawing; tests call it directly).
    void glideFor(float seconds);
    // A finger drag: press, move to a y (pixels), release. Drawing feeds these from ImGui.
    void pointerDown(float x, float y);
    bool pointerMove(float x, float y, float pixelsPerUnit, float seconds);  // true once it scrolls
    void pointerUp();
    bool dragging() const { return isDragging; }

    void draw(const UiDrawContext& context) override;
    void drawAfterChildren(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override;

private:
    float maxOffset() const;
    float scrolled = 0, glide = 0;
    float viewHeight = 0, contentHeight = 0;
    bool pressed = false, isDragging = false;
    float pressX = 0, pressY = 0, lastY = 0;
};
