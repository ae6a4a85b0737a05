// The handle of a scene being loaded in the background (built over several frames on the main
// thread, since its GPU objects must be made there). isDone turns true once the scene exists whole
// and has been activated.
#pragma once

struct SceneLoad {
    bool isDone = false;
    float progress = 0;  // 0..1
};
