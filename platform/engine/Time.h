// Engine time as the components see it, all in seconds. Updated by the Host once per frame.
#pragma once

struct Time {
    float deltaTime = 0;           // duration of the last frame (exactly --fixed-dt when given)
    float fixedDeltaTime = 0.02f;  // length of one fixed step
    float smoothDeltaTime = 0;     // deltaTime smoothed over recent frames
    double time = 0;               // engine time since the host started
    long long frameCount = 0;      // frames completed so far
    bool inFixedStep = false;      // true while fixedUpdate calls run
};
