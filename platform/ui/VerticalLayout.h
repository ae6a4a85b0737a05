// Stacks the active children of its object from top to bottom (the scroll view's content: menu
// rows). Each child keeps its own height (its RectTransform size.y, the row height in units) and
// is stretched to the object's width; with fitHeight the object grows to hold them all. The
// layout itself is done by UiLayout. Main thread only.
#pragma once
#include "platform/engine/Component.h"

class VerticalLayout : public Component {
public:
    float spacing = 4;    // units between two children
    float padding = 8;    // units around the stack (left, right, top and bottom)
    bool fitHeight = true;  // the object's height becomes the stack's

    std::unique_ptr<Component> clone() const override { return std::make_unique<VerticalLayout>(*this); }
};
