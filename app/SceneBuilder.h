// Builds the app's two scenes and wires their objects together (what a scene file does in an
// engine): the loading scene, then the main scene with the fluid, the interface and the sound.
#pragma once

class Host;

class SceneBuilder {
public:
    static void buildLoadingScene(Host& host);
    static void buildMainScene(Host& host);
    static bool mainSceneStarted(const Host& host);
    // Draws the displayed picture into the window's framebuffer (after the frame step).
    static void render(Host& host, int width, int height);
};
