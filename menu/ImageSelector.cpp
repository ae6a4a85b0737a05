/*
 * Keeps a position in a list of borrowed pictures. The arrows and select() move it, redraw and
 * then report, while setImages() only redraws, so filling a row does not call the handler. While
 * the list holds pictures, the position must lie inside it, because show() indexes without a
 * check.
 */
#include "menu/ImageSelector.h"

#include "platform/engine/GameObject.h"
#include "platform/gpu/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void ImageSelector::wire() {
    curSelected = gameObject().getComponent<Image>();
    if (GameObject* left = gameObject().findChild("Left"))
        if (auto* button = left->getComponent<Button>()) button->onClick = [this] { onClickLeft(); };
    if (GameObject* right = gameObject().findChild("Right"))
        if (auto* button = right->getComponent<Button>()) button->onClick = [this] { onClickRight(); };
}

void ImageSelector::setImages(const std::vector<const Texture*>& newImages, int selected) {
    images = newImages;
    selectionIndex = selected >= 0 && size_t(selected) < images.size() ? selected : 0;
    show();
}

void ImageSelector::onClickLeft() {
    if (images.empty()) return;
    // Wraps at the front: with three pictures, 0 goes to 2 and 2 goes to 1.
    selectionIndex = selectionIndex < 1 ? int(images.size()) - 1 : selectionIndex - 1;
    show();
    report();
}

void ImageSelector::onClickRight() {
    if (images.empty()) return;
    selectionIndex = selectionIndex < int(images.size()) - 1 ? selectionIndex + 1 : 0;
    show();
    report();
}

bool ImageSelector::select(int position) {
    if (position < 0 || size_t(position) >= images.size()) return false;
    selectionIndex = position;
    show();
    report();
    return true;
}

void ImageSelector::show() {
    if (!curSelected) return;
    // An empty list clears the picture with texture 0; so does a null entry.
    const Texture* picture = images.empty() ? nullptr : images[size_t(selectionIndex)];
    curSelected->setTexture(picture ? picture->texture() : 0);
}

void ImageSelector::report() {
    if (handler) handler(selectionIndex, paramName);
}

std::unique_ptr<Component> ImageSelector::clone() const {
    auto copy = std::make_unique<ImageSelector>(*this);
    copy->curSelected = nullptr;
    copy->handler = nullptr;
    // The copied position has no picture behind it until setImages() runs on the copy.
    copy->images.clear();
    return copy;
}
