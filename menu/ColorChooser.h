// The colour row's widget (on the row's child "ChoosenColor", which also carries the swatch Image
// and the Button that opens the picker). It opens the shared colour-picker panel for its own row
// and reports every colour to the menu through `handler`. Knows nothing of the settings document.
// Main thread only.
#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/sys/Color.h"

class ColorPicker;
class GameObject;
class Image;

class ColorChooser : public Component {
public:
    using OnColorChanged = std::function<void(Color color, GameObject& colorChooser)>;

    Color choosenColor{0, 0, 0, 0};    // the colour the row shows
    ColorPicker* colorPicker = nullptr;  // shared by every colour row; lives outside the templates
    Image* colorImage = nullptr;       // the swatch; the Image on this object
    OnColorChanged handler;            // set by the menu before any colour is handed over

    // Binds this copy's own swatch and button (a copied row must not talk to its template's).
    void wire();
    void onClickChooseColor();
    void selectedColor(Color selected);

    void awake() override { wire(); }
    void onDestroy() override;
    std::unique_ptr<Component> clone() const override;

private:
    static ColorChooser* opened;  // the chooser the picker reports to now
};
