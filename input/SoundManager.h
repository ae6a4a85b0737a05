// The scene's sound switches and the interface click (component, on the object "Music"). Buttons
// call clickButton(), which plays the audio source of "ButtonSound" from its start; the menu calls
// setMusicEnabled() and setWavesOnly() for the "Music" check boxes, at its start and on every
// change. It keeps the scene's sound closed from its awake until the frame in which the first fixed
// step has run: by then the menu has applied the stored switches and the finger rules have cleared
// the tune written at start, so nothing is heard before the settings and the fingers say so.
// Main thread only.
#pragma once
#include "platform/engine/Component.h"

class Scene;

class SoundManager : public Component {
public:
    void awake() override;
    void fixedUpdate() override;
    void update() override;

    void clickButton();

    // "Music" / "Enabled": the overall listener volume, 1 when on and 0 when off.
    static void setMusicEnabled(bool on);
    // "Music" / "Waves only": mutes (on) or unmutes (off) the audio sources of "SequencerSecond"
    // and "SequencerMeldoy" (looked up in `scene` when given, else in every open scene); the waves,
    // the bass hit and the click stay as they are.
    static void setWavesOnly(bool on, const Scene* scene = nullptr);

private:
    bool fixedStepSeen = false;
    bool opened = false;
};
