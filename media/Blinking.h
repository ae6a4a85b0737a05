// Makes the record button blink while a recording runs: transparent and in its normal look by
// turns, 0.5 s each, starting transparent, and in its normal look again from the first frame after
// the stop. The normal look is the alpha the button had when the blinking began (a button's own
// 0.92, say), so a stop never leaves it looking different. Sits on the button object ("RecBtn")
// and changes only the alpha of its picture (an Image, else the Button's own colour). The Recorder
// calls startBlink() and stopBlink(). Main thread only.
#pragma once
#include "platform/engine/Component.h"

struct Color;

class Blinking : public Component {
public:
    static constexpr float blinkSeconds = 0.5f;  // time between two changes of the alpha

    bool isBlinking = false;  // the button should blink
    bool triggered = true;    // the last request has been acted on
    float normalAlpha = 1;    // the picture's alpha when not blinking

    void start() override;
    void update() override;
    void startBlink();
    void stopBlink();
    void blink();

    float alpha() const;  // the picture's alpha now (1 without a picture)

private:
    Color* picture() const;
};
