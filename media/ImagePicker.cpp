#include "media/ImagePicker.h"

#include <algorithm>
#include <filesystem>

#include "media/PictureList.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/VerticalLayout.h"

namespace {
RectTransform& place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.position = position;
    rect.size = size;
    return rect;
}

Label& addLabel(Scene& scene, GameObject& parent, const std::string& name, const std::string& text) {
    GameObject& object = scene.createObject(name, &parent);
    object.addComponent<RectTransform>().stretch();
    auto& label = object.addComponent<Label>();
    label.text = text;
    return label;
}

}  // namespace

ImagePicker& ImagePicker::build(Scene& scene, Gallery& gallery) {
    GameObject& root = scene.createObject(objectName);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Canvas>().sortOrder = 15;  // over the menu, under the messages
    auto& picker = root.addComponent<ImagePicker>();
    picker.gallery = &gallery;

    GameObject& panel = scene.createObject("PickerPanel", &root);
    // A full-window sheet, as a phone's gallery picker is: no edge of it crosses the buttons
    // beneath, and being modal it keeps them and the menu from taking the presses on it.
    place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& sheet = panel.addComponent<Panel>();
    sheet.color = {0.08f, 0.09f, 0.13f, 1};
    sheet.rounding = 0;
    sheet.modal = true;
    GameObject& heading = scene.createObject("Title", &panel);
    place(heading, {0, 0}, {1, 0}, {16, 12}, {-144, 48});
    picker.title = &heading.addComponent<Label>();
    picker.title->fontSize = 20;

    GameObject& cancel = scene.createObject("Cancel", &panel);
    place(cancel, {1, 0}, {1, 0}, {-120, 12}, {108, 48});
    cancel.addComponent<Button>().onClick = [&picker] { picker.cancel(); };
    addLabel(scene, cancel, "Caption", "Cancel").align = Label::Align::Center;

    GameObject& view = scene.createObject("PickerView", &panel);
    place(view, {0, 0}, {1, 1}, {12, 72}, {-24, -84});
    view.addComponent<ScrollView>();
    GameObject& content = scene.createObject("PickerContent", &view);
    place(content, {0, 0}, {1, 0}, {0, 0}, {0, 0});
    content.addComponent<VerticalLayout>();

    panel.setActive(false);
    picker.panel = &panel;
    picker.content = &content;
    return picker;
}

void ImagePicker::open(const std::string& heading, const std::string& mimeType, Completion completion) {
    if (isOpen()) cancel();
    pending = std::move(completion);
    title->text = heading;
    fillRows();
    if (auto* view = content->parent() ? content->parent()->getComponent<ScrollView>() : nullptr) view->scrollToTop();
    panel->setActive(true);
}

void ImagePicker::fillRows() {
    UiTree::removeChildren(*content);
    paths.clear();
    for (auto& picture : PictureList::read(*gallery, thumbnailPixels)) {
        paths.push_back(picture.path);
        addRow(picture.path, static_cast<int>(paths.size()) - 1, picture.width, picture.height, std::move(picture.rgba));
    }
    if (!paths.empty()) return;
    Label& empty = addLabel(content->scene(), *content, "Empty", "No pictures in " + PictureList::folderName(*gallery));
    empty.wrap = true;
    auto* rect = empty.gameObject().getComponent<RectTransform>();
    rect->anchorMax = {1, 0};
    rect->size = {0, rowHeight};
}

void ImagePicker::addRow(const std::string& path, int index, int width, int height, std::vector<std::uint8_t> rgba) {
    Scene& scene = content->scene();
    GameObject& row = scene.createObject("Picture " + std::to_string(index), content);
    place(row, {0, 0}, {1, 0}, {0, 0}, {0, rowHeight});
    row.addComponent<Button>().onClick = [this, path] { choose(path); };
    // The thumbnail keeps its aspect inside a square of the row's height.
    const float side = rowHeight - 16, scale = side / std::max(1, std::max(width, height));
    GameObject& thumb = scene.createObject("Thumb", &row);
    place(thumb, {0, 0}, {0, 0}, {8 + (side - width * scale) / 2, 8 + (side - height * scale) / 2},
          {width * scale, height * scale});
    thumb.addComponent<Image>().setPicture(width, height, std::move(rgba));
    GameObject& name = scene.createObject("Name", &row);
    place(name, {0, 0}, {1, 1}, {rowHeight + 8, 0}, {-rowHeight - 16, 0});
    name.addComponent<Label>().text = std::filesystem::path(path).filename().string();
}

void ImagePicker::choose(const std::string& path) { close(path); }
void ImagePicker::cancel() { close(std::nullopt); }
bool ImagePicker::isOpen() const { return panel && panel->activeSelf(); }

bool ImagePicker::pressKey(const std::string& name) {
    if (!isOpen()) return false;
    if (name == "Escape") cancel();
    else if (name == "Return" && !paths.empty()) choose(paths.front());
    else return false;
    return true;
}

void ImagePicker::close(const std::optional<std::string>& path) {
    panel->setActive(false);
    // The completion may open the picker again, so it is taken out first.
    Completion completion = std::move(pending);
    pending = nullptr;
    if (completion) completion(path);
}
