#include "platform/ui/PanelAnimator.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"

void PanelAnimator::show() {
    if (!gameObject().activeSelf()) {
        // Off screen, whatever we thought: fade in from nothing.
        progress = 0;
        current = State::Showing;
        gameObject().setActive(true);
        return;
    }
    if (current == State::Hiding) current = State::Showing;  // turn round where it is
}

void PanelAnimator::hide() {
    if (!gameObject().activeInHierarchy()) {
        // Nothing to fade: it is not on screen.
        gameObject().setActive(false);
        current = State::Hidden;
        progress = 0;
        return;
    }
    if (current == State::Hidden) return;
    current = State::Hiding;
}

bool PanelAnimator::isShown() const {
    State s = state();
    return s == State::Shown || s == State::Showing;
}

PanelAnimator::State PanelAnimator::state() const {
    if (!gameObject().activeSelf()) return State::Hidden;
    return current == State::Hidden ? State::Shown : current;
}

float PanelAnimator::visibility() const {
    if (!gameObject().activeSelf()) return 0;
    return current == State::Hidden ? 1.0f : progress;  // Hidden yet active: someone activated it directly
}

void PanelAnimator::update() {
    float step = duration > 0 ? Host::current().time().deltaTime / duration : 1.0f;
    if (current == State::Showing) {
        progress = std::min(1.0f, progress + step);
        if (progress >= 1) current = State::Shown;
    } else if (current == State::Hiding) {
        progress = std::max(0.0f, progress - step);
        if (progress <= 0) {
            current = State::Hidden;
            gameObject().setActive(false);
        }
    } else {
        // Shown, or activated directly while we thought it hidden: it is simply on screen.
        current = State::Shown;
        progress = 1;
    }
}
