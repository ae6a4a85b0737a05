#include "menu/ColorChooser.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelAnimator.h"

ColorChooser* ColorChooser::opened = nullptr;

void ColorChooser::wire() {
    colorImage = gameObject().getComponent<Image>();
    if (auto* button = gameObject().getComponent<Button>()) button->onClick = [this] { onClickChooseColor(); };
}

void ColorChooser::onClickChooseColor() {
    if (!colorPicker) return;
    // Replaced, not added: the picker reports only to the row that opened it last.
    colorPicker->onColorChanged = [this](Color color) { selectedColor(color); };
    opened = this;
    if (GameObject* panel = colorPicker->gameObject().parent()) {
        if (auto* animator = panel->getComponent<PanelAnimator>()) animator->show();
        else panel->setActive(true);
    }
    colorPicker->setColorWithoutNotify(choosenColor);
}

void ColorChooser::selectedColor(Color selected) {
    choosenColor = selected;
    if (colorImage) colorImage->color = choosenColor;
    if (handler) handler(choosenColor, gameObject());
}

void ColorChooser::onDestroy() {
    // A rebuild while the picker is open must not leave it reporting to a row that is gone.
    if (opened != this) return;
    if (colorPicker) colorPicker->onColorChanged = nullptr;
    opened = nullptr;
}

std::unique_ptr<Component> ColorChooser::clone() const {
    auto copy = std::make_unique<ColorChooser>(*this);
    copy->colorImage = nullptr;  // the copy's own swatch is bound by wire()
    copy->handler = nullptr;
    return copy;
}
