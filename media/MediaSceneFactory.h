// Puts the media components into the main scene and wires them to the interface: the screenshot
// routine, the recorder and the background picker next to the simulation on "Main Camera",
// Blinking on the record button, the picker panel and the message object on their own canvases,
// and the menu's screenshot and record buttons. Called once by the scene builder, after the
// interface is built; the menu, which is built on media, is given the picker by the scene builder
// (its "Load image" row). The scene owns everything made here. Main thread only.
#pragma once

class AudioEngine;
class Gallery;
class Scene;

class MediaSceneFactory {
public:
    // `gallery` and `audio` outlive the scene; either may be null (no saving, no sound).
    static void build(Scene& scene, Gallery* gallery, AudioEngine* audio);
};
