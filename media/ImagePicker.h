// The in-app picture picker (the desktop's stand-in for the system's gallery picker): a panel over
// the fluid listing the pictures of the gallery's pictures folder, newest first, each row a
// thumbnail and the file name; a tap chooses, "Cancel" cancels. Return chooses the first picture
// and Escape cancels, for the keyboard and for scripts. The rows appear at once; their thumbnails
// are made off the main thread and fill in as they arrive, a few per frame. Built by the scene on
// its own canvas object; PickImage opens it. Owns its rows and the loader of their thumbnails.
// Where the platform has a chooser of its own (a browser's file input), open() hands over to it.
// Main thread only: the completion runs inside the interface's drawing, a key press or (from the
// platform's chooser) update().
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/media/FileChooser.h"

class Gallery;
class Label;
class Scene;
class ThumbnailLoader;
struct Thumbnail;

class ImagePicker : public Component {
public:
    static constexpr const char* objectName = "ImagePicker";
    static constexpr int thumbnailPixels = 160;      // longer side of a decoded thumbnail
    static constexpr float rowHeight = 96;           // units: a comfortable finger target
    static constexpr std::size_t maxPictures = 200;  // newest listed; bounds the thumbnails held
    static constexpr std::size_t thumbnailsPerFrame = 8;  // uploads a frame may take on

    using Completion = std::function<void(const std::optional<std::string>& path)>;

    // Builds the picker (canvas, panel, title, cancel button, scroll view) in `scene`, hidden.
    static ImagePicker& build(Scene& scene, Gallery& gallery);
    ~ImagePicker() override;

    void update() override;  // places the thumbnails that have arrived, takes up the platform chooser's answer

    // Lists the pictures anew and shows the panel; a picker already open is cancelled first.
    void open(const std::string& title, const std::string& mimeType, Completion completion);
    void choose(const std::string& path);
    void cancel();
    bool isOpen() const;
    // Return chooses the first picture, Escape cancels; true when the key was the picker's.
    bool pressKey(const std::string& name);

    const std::vector<std::string>& listed() const { return paths; }  // in row order
    bool loadingThumbnails() const { return loader != nullptr; }

    Gallery* gallery = nullptr;
    GameObject* panel = nullptr;
    GameObject* content = nullptr;  // the rows, under the scroll view
    Label* title = nullptr;

private:
    void openSystemChooser(Completion completion);
    void answerSystemChoice(const std::optional<std::filesystem::path>& file);
    void fillRows();
    void addRow(const std::string& path, int index);
    void showThumbnail(Thumbnail& thumbnail);
    void close(const std::optional<std::string>& path);

    Completion pending;
    std::vector<std::string> paths;
    std::vector<GameObject*> thumbs;  // each row's thumbnail object, in row order
    std::unique_ptr<ThumbnailLoader> loader;  // while thumbnails are being made
    FileChooser::Choice systemChoice;         // while the platform's chooser is open
};
