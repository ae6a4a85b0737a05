#include "media/ImagePicker.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Scene.h"
#include "platform/media/FileChooser.h"
#include "platform/media/Gallery.h"
#include "platform/media/ImageFile.h"
#include "platform/media/ThumbnailLoader.h"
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
    if (FileChooser::available()) {
        openSystemChooser(std::move(completion));
        return;
    }
    pending = std::move(completion);
    title->text = heading;
    fillRows();
    if (auto* view = content->parent() ? content->parent()->getComponent<ScrollView>() : nullptr) view->scrollToTop();
    panel->setActive(true);
}

// Where the platform has its own chooser (a browser), it takes the panel's place. It offers every
// picture, whatever MIME type the caller names: the app reads PNG and JPEG alike, and a phone's
// photos are JPEG.
// The answer is taken up in update(), so the completion runs inside a frame as the panel's does.
void ImagePicker::openSystemChooser(Completion completion) {
    if (systemChoice.valid()) answerSystemChoice(std::nullopt);  // the earlier one is given up
    pending = std::move(completion);
    systemChoice = FileChooser::open("image/*", ImageFile::maxFileBytes);
}

void ImagePicker::answerSystemChoice(const std::optional<std::filesystem::path>& file) {
    systemChoice = {};
    Completion completion = std::move(pending);
    pending = nullptr;
    if (completion) completion(file ? std::optional<std::string>(file->string()) : std::nullopt);
    if (file) FileChooser::release(*file);
}

ImagePicker::~ImagePicker() = default;

void ImagePicker::fillRows() {
    loader.reset();
    UiTree::removeChildren(*content);
    paths.clear();
    thumbs.clear();
    std::vector<std::filesystem::path> files = gallery->listPictures(maxPictures);
    for (const auto& file : files) {
        paths.push_back(file.string());
        addRow(paths.back(), static_cast<int>(paths.size()) - 1);
    }
    if (!files.empty()) {
        loader = std::make_unique<ThumbnailLoader>(std::move(files), thumbnailPixels);
        return;
    }
    const std::string folder = gallery->picturesFolder().string();
    Label& empty = addLabel(content->scene(), *content, "Empty", "No pictures in " + folder);
    empty.wrap = true;
    auto* rect = empty.gameObject().getComponent<RectTransform>();
    rect->anchorMax = {1, 0};
    rect->size = {0, rowHeight};
}

// A row shows a grey square until its thumbnail arrives.
void ImagePicker::addRow(const std::string& path, int index) {
    Scene& scene = content->scene();
    GameObject& row = scene.createObject("Picture " + std::to_string(index), content);
    place(row, {0, 0}, {1, 0}, {0, 0}, {0, rowHeight});
    row.addComponent<Button>().onClick = [this, path] { choose(path); };
    const float side = rowHeight - 16;
    GameObject& thumb = scene.createObject("Thumb", &row);
    place(thumb, {0, 0}, {0, 0}, {8, 8}, {side, side});
    thumb.addComponent<Image>().color = {0.3f, 0.32f, 0.36f, 1};
    thumbs.push_back(&thumb);
    GameObject& name = scene.createObject("Name", &row);
    place(name, {0, 0}, {1, 1}, {rowHeight + 8, 0}, {-rowHeight - 16, 0});
    name.addComponent<Label>().text = std::filesystem::path(path).filename().string();
}

void ImagePicker::update() {
    if (systemChoice.valid() && systemChoice.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        answerSystemChoice(systemChoice.get());
    if (!loader) return;
    for (Thumbnail& thumbnail : loader->take(thumbnailsPerFrame)) showThumbnail(thumbnail);
    if (loader->finished()) loader.reset();
}

// The thumbnail keeps its aspect inside the row's square; an unreadable file says so in its row.
void ImagePicker::showThumbnail(Thumbnail& thumbnail) {
    if (thumbnail.index >= thumbs.size()) return;
    GameObject& thumb = *thumbs[thumbnail.index];
    if (!thumbnail.picture) {
        if (auto* name = thumb.parent() ? thumb.parent()->findChild("Name") : nullptr)
            if (auto* label = name->getComponent<Label>()) label->text += " (cannot be read)";
        return;
    }
    Bitmap& picture = *thumbnail.picture;
    const float side = rowHeight - 16, scale = side / std::max(1, std::max(picture.width, picture.height));
    auto* rect = thumb.getComponent<RectTransform>();
    rect->position = {8 + (side - picture.width * scale) / 2, 8 + (side - picture.height * scale) / 2};
    rect->size = {picture.width * scale, picture.height * scale};
    auto* image = thumb.getComponent<Image>();
    image->color = {1, 1, 1, 1};
    image->setPicture(picture.width, picture.height, std::move(picture.pixels));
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
    loader.reset();  // thumbnails nobody will see are not made
    // The completion may open the picker again, so it is taken out first.
    Completion completion = std::move(pending);
    pending = nullptr;
    if (completion) completion(path);
}
