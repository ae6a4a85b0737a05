// NavierStokesSim's fixed step and taps: how fingers reach the fluid and the music, the tap bursts,
// the menu button's auto-hide, and handing `result` to the display plane.
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/gpu/Screen.h"
#include "platform/input/TouchInput.h"
#include "platform/sys/Random.h"
#include "platform/ui/PanelAnimator.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/FingerSounds.h"
#include "simulation/NavierStokesSim.h"

void NavierStokesSim::fixedUpdate() {
    float step = Host::current().time().fixedDeltaTime;
    timeBetweenBigExplosions += step;
    if (sounds) sounds->fixedStepBegins(step);

    static const std::vector<Finger> none;
    TouchInput* touch = TouchInput::current();
    const std::vector<Finger>& fingers = touch ? touch->fingers() : none;
    bool fingerOverInterface = false;
    // Bursts and the autopilot splat per frame, with the fluid; fingers per fixed step.
    struct Share {
        float& share;
        ~Share() { share = 1; }  // also when a splat throws
    } fingerShare{dyeShare};
    dyeShare = fluidPace();
    for (const Finger& listed : fingers) {
        if (listed.isOverInterface()) {
            fingerOverInterface = true;
            continue;
        }
        Finger finger = listed;  // the facility's list stays as it is
        adjustSoundsPerFinger(finger);
        Splat(finger, "default");
    }
    int count = static_cast<int>(fingers.size());
    adjustSounds(count);

    if (!Settings || !Settings->getBool("Others", "Tap menu")) {
        if (count == 0) {
            invoke("showMenuNoInput", 1.25f, [this] { showMenuNoInput(); });
        } else if (!fingerOverInterface) {
            cancelInvoke("showMenuNoInput");
            hideMenu();
        }
    }

    if (GameObject* plane = Host::current().find("Plane"))
        if (auto* shown = plane->getComponent<DisplayPlane>()) shown->material().setTexture("_MainTex", result.get());
}

void NavierStokesSim::tap(const Finger& tapped) {
    // A tap beside the open menu dismisses it, as on a phone, and throws nothing.
    if (menuOpen()) {
        menuWindow->getComponent<PanelAnimator>()->hide();
        return;
    }
    Finger finger = tapped;
    if (finger.tapCount != 3) {
        Splat(finger, "splash");
    } else if (timeBetweenBigExplosions > 0.75f) {
        timeBetweenBigExplosions = 0;
        initialSplat(true);
    }
    if (finger.tapCount == 2 && Settings && Settings->getBool("Others", "Tap menu") && menuButton) {
        auto* animator = menuButton->getComponent<PanelAnimator>();
        if (menuButtonShown()) {
            hideMenu();
        } else {
            if (animator) animator->show();
            else menuButton->setActive(true);
            cancelInvoke("hideMenu");
            invoke("hideMenu", 2.5f, [this] { hideMenu(); });
        }
    }
}

void NavierStokesSim::initialSplat(bool playsound) {
    for (int i = 1; i <= 10; ++i) {
        Finger finger{};
        finger.index = i;
        finger.currentPosition = {static_cast<float>(Random::range(0, Screen::width())),
                                  static_cast<float>(Random::range(0, Screen::height()))};
        finger.previousPosition = finger.currentPosition + getRandomSplatVector();
        finger.pressure = 1;
        int range = Random::range(7, 12);  // 7 .. 11
        startRoutine(Splash(range, finger, playsound));
    }
}

Vector2 NavierStokesSim::getRandomSplatVector() {
    int w = Screen::width() / 10, h = Screen::height() / 10;
    return {static_cast<float>(Random::range(-w, w)), static_cast<float>(Random::range(-h, h))};
}

Routine NavierStokesSim::Splash(int range, Finger finger, bool sound) {
    if (sound && sounds) sounds->burst();
    for (int i = 0; i < range; ++i) {
        velocitySplash(finger);
        densitySplash(finger);
        if (i % 3 == 0) co_await EndOfFrame{};
    }
}

bool NavierStokesSim::menuOpen() const {
    auto* animator = menuWindow ? menuWindow->getComponent<PanelAnimator>() : nullptr;
    if (animator) return animator->isShown();
    return menuButton && menuButton->activeSelf();  // a scene without a menu has none open
}

bool NavierStokesSim::menuButtonShown() const {
    if (!menuButton) return false;
    // The scene's button has no animator of its own: then being active is being shown.
    auto* animator = menuButton->getComponent<PanelAnimator>();
    return animator ? animator->isShown() : menuButton->activeSelf();
}

void NavierStokesSim::hideMenu() {
    if (!menuButton) return;
    if (menuOpen()) {
        // With "Tap menu" nothing else would hide it once the menu closes.
        if (Settings && Settings->getBool("Others", "Tap menu")) invoke("hideMenu", 2.5f, [this] { hideMenu(); });
        return;
    }
    menuButton->setActive(false);
}

void NavierStokesSim::showMenuNoInput() {
    if (menuButton) menuButton->setActive(true);
}

void NavierStokesSim::showMenuBtnIfNotTapMenu() {
    if (Settings && Settings->getBool("Others", "Tap menu")) hideMenu();
    else showMenuNoInput();
}

void NavierStokesSim::adjustSoundsPerFinger(const Finger& finger) {
    if (sounds) sounds->adjustSoundsPerFinger(finger);
}

void NavierStokesSim::adjustSounds(int count) {
    if (sounds) sounds->adjustSounds(count);
}
