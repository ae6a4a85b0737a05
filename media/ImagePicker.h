// The in-app picture picker (the desktop's stand-in for the system's gallery picker): a panel over
// the fluid listing the pictures of the gallery folder and of the user's pictures folder, newest
// first, each row a thumbnail and the file name; a tap chooses, "Cancel" cancels. Return chooses
// the first picture and Escape cancels, for the keyboard and for scripts. Built by the scene on its
// own canvas object; PickImage opens it. Owns its rows. Main thread only: the completion runs
// inside the interface's drawing or a key press.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Gallery;
class Label;
class Scene;

class ImagePicker : public Component {
public:
    static constexpr const char* objectName = "ImagePicker";
    static constexpr int thumbnailPixels = 160;  // longer side of a decoded thumbnail
    static constexpr float rowHeight = 96;       // units: a comfortable finger target

    using Completion = std::function<void(const std::optional<std::string>& path)>;

    // Builds the picker (canvas, panel, title, cancel button, scroll view) in `scene`, hidden.
    static ImagePicker& build(Scene& scene, Gallery& gallery);

    // Lists the pictures anew and shows the panel; a picker already open is cancelled first.
    void open(const std::string& title, const std::string& mimeType, Completion completion);
    void choose(const std::string& path);
    void cancel();
    bool isOpen() const;
    // Return chooses the first picture, Escape cancels; true when the key was the picker's.
    bool pressKey(const std::string& name);

    const std::vector<std::string>& listed() const { return paths; }  // in row order

    Gallery* gallery = nullptr;
    GameObject* panel = nullptr;
    GameObject* content = nullptr;  // the rows, under the scroll view
    Label* title = nullptr;

private:
    void fillRows();
    void addRow(const std::string& path, int index, int width, int height, std::vector<std::uint8_t> rgba);
    void close(const std::optional<std::string>& path);

    Completion pending;
    std::vector<std::string> paths;
};
