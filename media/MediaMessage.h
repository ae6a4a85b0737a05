// The short message the media operations show on screen when they are done ("Saved to …") or
// what went wrong: a small panel at the bottom of the window, hidden again after a few seconds.
// The scene builder puts one on its own canvas object; show() finds it through the host and also
// writes the text to the log. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Component.h"

class Label;
class Scene;

class MediaMessage : public Component {
public:
    static constexpr const char* objectName = "MediaMessage";
    static constexpr float shownSeconds = 3;  // how long a message stays unless told otherwise

    // Builds the message object (its canvas, panel and label) in `scene`; hidden until show().
    static MediaMessage& build(Scene& scene);
    // Shows `text` on the running host's message object (only logs when there is none) for
    // `seconds`.
    static void show(const std::string& text, float seconds = shownSeconds);

    void display(const std::string& text, float seconds = shownSeconds);
    const std::string& text() const;

    GameObject* panel = nullptr;  // shown while a message is up
    Label* label = nullptr;
};
