// The main scene's content, made in steps over several frames (GPU objects on the main thread):
// the settings and the fluid first, then the interface, then the sound, then the scene is
// activated so that all of it wakes together (the settings load before every start step).
#pragma once
#include "app/SceneBuilder.h"

class MainSceneBuilder {
public:
    static void buildFluid(Scene& scene);
    static void buildInterface(Scene& scene);
    static void buildSound(Scene& scene, AudioEngine* audio);
    static void buildHelpers(Scene& scene, const SceneServices& services);
};
