#include "media/Blinking.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void Blinking::start() {
    isBlinking = false;
    triggered = true;
}

void Blinking::startBlink() {
    // A stop is acted on before the next start can come (the recording must finish first), so
    // the picture shows its normal look here.
    if (!isBlinking && triggered) normalAlpha = alpha();
    isBlinking = true;
    triggered = false;
}

void Blinking::stopBlink() {
    isBlinking = false;
    triggered = false;
}

void Blinking::update() {
    if (triggered) return;
    triggered = true;
    if (isBlinking) {
        invoke("blink", 0, [this] { blink(); });
        return;
    }
    cancelInvoke("blink");
    if (Color* color = picture()) color->a = normalAlpha;
}

void Blinking::blink() {
    if (Color* color = picture()) color->a = color->a > 0 ? 0 : normalAlpha;
    invoke("blink", blinkSeconds, [this] { blink(); });
}

float Blinking::alpha() const {
    const Color* color = picture();
    return color ? color->a : 1;
}

Color* Blinking::picture() const {
    if (auto* image = gameObject().getComponent<Image>()) return &image->color;
    if (auto* button = gameObject().getComponent<Button>()) return &button->color;
    return nullptr;
}
