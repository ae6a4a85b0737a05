// NavierStokesSim's fixed step and tap bursts: how fingers reach the fluid, and handing `result`
// to the display plane.
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/gpu/Screen.h"
#include "platform/sys/Random.h"
#include "simulation/NavierStokesSim.h"

void NavierStokesSim::fixedUpdate() {
    // Finger splats and the menu button's auto-hide come with the touch handling.
    if (!Host::exists()) return;
    if (GameObject* plane = Host::current().find("Plane"))
        if (auto* shown = plane->getComponent<DisplayPlane>()) shown->material().setTexture("_MainTex", result.get());
}

void NavierStokesSim::hideMenu() {
    if (menuButton) menuButton->setActive(false);
}

// The upper bound is exclusive: a width of 1080 gives w = 108 and an offset from -108 to 107
// pixels.
Vector2 NavierStokesSim::getRandomSplatVector() {
    int w = Screen::width() / 10, h = Screen::height() / 10;
    return {static_cast<float>(Random::range(-w, w)), static_cast<float>(Random::range(-h, h))};
}

Routine NavierStokesSim::Splash(int range, Finger finger, bool sound) {
    // The bass note of a burst is played by the music once it lands; `sound` is kept for it.
    for (int i = 0; i < range; ++i) {
        velocitySplash(finger);
        densitySplash(finger);
        if (i % 3 == 0) co_await EndOfFrame{};
    }
}
