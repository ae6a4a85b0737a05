// The base of every drawn interface component (label, image, button, slider, ...). UiSystem calls
// draw() once per frame, inside Dear ImGui's frame, for each active object in tree order, and hit
// tests ask blocksPointer(). Controls keep their value; setting it from code comes in two forms:
// setX() fires the control's event when the value changes (as a user's change would), and
// setXWithoutNotify() only shows it (the menu sets values while it builds rows).
// Main thread only.
#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

struct UiDrawContext {
    UiRect rect;              // the object's rectangle, window pixels
    float pixelsPerUnit = 1;  // interface unit to pixels here
    float alpha = 1;          // 0..1, the fade of an animated panel above
};

class UiControl : public Component {
public:
    bool interactable = true;  // false: drawn dimmed and takes no input (it still covers the fluid)

    // True when a finger on it belongs to the interface, not to the fluid.
    virtual bool blocksPointer() const { return true; }
    // True while it takes every press anywhere on the window, not only those on it: an open list
    // or a dialog, which a press outside closes.
    virtual bool holdsEveryPointer() const { return false; }
    virtual void draw(const UiDrawContext& context) = 0;
    // After the object's children were drawn (a scroll view closes its clipping here).
    virtual void drawAfterChildren(const UiDrawContext& context) {}

protected:
    // Runs an event handler, if set, through a copy: the handler may rebuild the tree that holds
    // this control and so replace the handler while it runs.
    template <class Handler, class... Args>
    static void fire(const Handler& handler, const Args&... args) {
        if (!handler) return;
        Handler running = handler;
        running(args...);
    }
};
