// The finger-driven music rules, kept apart from the scene so they can be called and tested on
// their own: the scene's TouchMusic applies them to the fingers NavierStokesSim's fixed step hands
// it, and to its tap bursts (playBassHit()). It works on references to the scene's voices, the
// per-finger speeds and the tune timer, which all stay owned by their callers. Main thread only.
#pragma once
#include <map>

#include "input/MusicPatches.h"
#include "platform/sys/Vector2.h"

class FingerMusic {
public:
    FingerMusic(const MusicPatches::Voices& voices, std::map<int, float>& velocityPerFinger, float& timeBetweenTunes2);

    // One finger not over the interface, given by its index, current position and movement since
    // the previous step (pixels): its position moves the automation of the voice it owns (index 0
    // or -1: main, 1 or -2: second), its scaled speed raises or lowers the volumes, and a move
    // after 5 s generates a new tune. `scaling` is the touch facility's scaling factor, `screen`
    // the screen size in pixels, `smoothDeltaTime` the engine's smoothed frame time (s), used as
    // the volume step but never more than one fixed step, so voices glide at the same pace
    // however slow the frames are.
    void adjustSoundsPerFinger(int index, Vector2 position, Vector2 movement, float scaling, Vector2 screen,
                               float smoothDeltaTime);
    // Once per fixed step with the number of active fingers: fewer than two clear the second line;
    // none also clears the tune and holds the timer at 5 s.
    void adjustSounds(int count);
    // The burst's bass hit: note 28 for one second at full volume.
    void playBassHit();

private:
    // The speed a finger had in the fixed step of this frame that saw it move. The touch facility
    // reports a frame's movement in its first fixed step only, so on a slow frame (several fixed
    // steps) the later steps reuse that speed rather than read the finger as resting.
    struct FrameSpeed {
        long long frame = -1;
        float speed = 0;
    };
    float speedOf(int index, float movedPixels, float scaling);

    std::map<int, FrameSpeed> frameSpeeds;
    const MusicPatches::Voices& voices;
    std::map<int, float>& velocityPerFinger;
    float& timeBetweenTunes2;  // seconds since the last tune change
};
