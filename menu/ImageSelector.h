// The image row's widget (on the row's child "Selector", which also carries the Image that shows
// the selected picture; its children "Left" and "Right" are the arrow buttons). It steps through
// the pictures with wrap-around and reports the new position to the menu through `handler`.
// The textures are borrowed from the menu's image lists, which outlive every row.
// Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Image;
class Texture;

class ImageSelector : public Component {
public:
    using OnImageChanged = std::function<void(int index, const std::string& paramName)>;

    Image* curSelected = nullptr;  // shows the selected picture; the Image on this object
    std::string paramName;         // the parameter's key, passed back to the handler
    OnImageChanged handler;        // set by the menu when it builds the row

    // Binds this copy's own picture and arrow buttons.
    void wire();
    // An empty list gives a row without pictures; a position outside the list selects the first.
    void setImages(const std::vector<const Texture*>& newImages, int selected);
    void onClickLeft();
    void onClickRight();
    // Steps to `position` as the arrows would and reports it; false when it is not in the list.
    bool select(int position);

    int selection() const { return selectionIndex; }
    size_t count() const { return images.size(); }

    void awake() override { wire(); }
    std::unique_ptr<Component> clone() const override;

private:
    void show();
    void report();
    std::vector<const Texture*> images;
    int selectionIndex = 0;
};
