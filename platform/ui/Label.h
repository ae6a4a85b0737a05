// A line of text: row captions ("ParamName", "ParamValue"), headings, button captions. Not
// interactive: a finger on a bare label belongs to the fluid. Main thread only.
#pragma once
#include <string>

#include "platform/sys/Color.h"
#include "platform/ui/UiControl.h"

class Label : public UiControl {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    Color color{0.93f, 0.95f, 0.98f, 1};
    float fontSize = 18;       // units
    Align align = Align::Left; // horizontal; text is always centred vertically
    bool wrap = false;         // break long text into lines within the width
    // A line too long for the width is drawn smaller, down to this share of fontSize, rather than
    // cut (row captions on narrow windows); 1: never smaller.
    float smallestShare = 1;

    bool blocksPointer() const override { return false; }
    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Label>(*this); }
};
