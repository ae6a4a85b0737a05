// Where the menu panel and its dialogs (colour picker, rating prompt) lie on a window, worked out
// from the window's size in interface units (pixels / the canvas's pixels per unit, so density is
// already in it) and the safe area's left inset. The panel keeps clear of the menu button on the
// left, of the Shot and Rec buttons, and of the window's edges; below its narrowest comfortable
// width it is drawn smaller rather than cut off. Pure arithmetic: UIStateMachineFluid applies it
// whenever the screen changes, the tests call it directly.
#pragma once
#include "platform/sys/Vector2.h"
#include "platform/ui/UiRect.h"

class MenuLayout {
public:
    static constexpr float widestPanel = 440;    // units: the panel's width wherever there is room
    static constexpr float narrowestPanel = 360; // units: narrower than this the rows do not fit
    static constexpr float margin = 12;          // units kept free around panels and buttons
    static constexpr float leftColumn = 80;      // units: the menu button's column (landscape)
    static constexpr float rightColumn = 88;     // units: the Shot and Rec buttons' column
    static constexpr float topStrip = 144;       // units: the buttons' row at the top, margin included

    struct Panel {
        float x = 0;            // units from the window's left edge, before the left inset
        float y = 0;            // units from the top
        float width = 0;        // units of the panel's own (scaled) frame
        float height = 0;       // units of the panel's own frame
        float scale = 1;        // the panel's scale: below 1 on windows narrower than the panel
        float viewHeight = 0;   // the scroll view's height, units of the panel's frame
        float screenWidth() const { return width * scale; }
        float screenHeight() const { return height * scale; }
    };
    // `b` is the panel's height on screen (units): the window's height in landscape, the height
    // below the buttons' row otherwise; `viewShare` the part of it the scroll view takes.
    static Panel panel(Vector2 window, float leftInset, float b, float viewShare);

    struct Dialog {
        Vector2 offset;     // of the dialog's centre from the window's centre, units
        float scale = 1;    // at most 1: the dialog shrinks to fit, it never grows
    };
    // A dialog of `size` units: in landscape between the button columns, beside the panel when
    // `besidePanel` and there is room there, else over it; in portrait below the top buttons.
    // Shrunk to fit.
    static Dialog dialog(Vector2 window, float leftInset, const Panel& panel, Vector2 size, bool besidePanel);
};
