// The sign that a recording runs: a red dot and the elapsed time ("0:42") at the top of the
// window, over the fluid and the menu; "Saving video..." while the finished recording goes into the
// gallery. Built by the scene on its own canvas object; the Recorder drives it every frame. It
// does not take touches: the fluid under it still stirs. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Component.h"

class Label;
class Scene;

class RecordingIndicator : public Component {
public:
    static constexpr const char* objectName = "RecordingIndicator";

    // Builds the indicator (canvas, backdrop, dot and label) in `scene`, hidden.
    static RecordingIndicator& build(Scene& scene);

    void showRecording(double seconds);  // the dot and the elapsed time
    void showSaving();
    void hide();
    bool shown() const;

    // "0:07", "12:34", "1:02:03": whole seconds elapsed, as a camera counts them.
    static std::string elapsedText(double seconds);

    GameObject* panel = nullptr;
    GameObject* dot = nullptr;
    Label* label = nullptr;
};
