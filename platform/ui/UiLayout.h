// Lays out an interface tree: turns every RectTransform's units into a window rectangle (pixels,
// top-left origin), stacks VerticalLayout children, moves scroll-view content by its offset and
// clips it to the view. Also answers hit tests against the laid-out tree. UiSystem runs it before
// drawing and before each hit test; tests call it directly. Main thread only.
#pragma once
#include "platform/sys/Vector2.h"

class GameObject;

class UiLayout {
public:
    // Lays out the tree under a Canvas object over a window of the given size (pixels).
    static void layout(GameObject& canvasRoot, float windowWidth, float windowHeight);
    // True when an active, visible interactive control or panel of the laid-out tree covers the
    // point (window pixels, top-left origin). Children of a scroll view count only inside the view.
    // A control that holds every pointer (an open list, a shown dialog) covers every point.
    static bool hit(const GameObject& canvasRoot, Vector2 windowPixel);
};
