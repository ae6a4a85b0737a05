// The page's devicemotion events. accelerationIncludingGravity is in the device's own frame; the
// screen's rotation (screen.orientation, or window.orientation on older Safari) turns it into the
// screen's. Where the browser wants permission (DeviceMotionEvent.requestPermission, iPhones and
// iPads), it is asked within a user's gesture: the tap that switched tilt on, when that is still
// active, else the next touch, click or key. A refusal, a browser without the events, or one whose
// events carry no reading (a desktop without a sensor) is said once, as the notice.
#include <emscripten.h>

#include "platform/input/Accelerometer.h"

namespace {
// States as numbers for the page: 0 unknown, 1 available, 2 unavailable.
EM_JS(void, vortelle_tilt_start, (), {
    var tilt = Module['vortelleTilt'];
    if (tilt) return;
    tilt = Module['vortelleTilt'] = { state: 0, x: 0, y: 0, readings: 0, told: false, notice: false };
    function unavailable() {
        tilt.state = 2;
        if (!tilt.told) { tilt.told = true; tilt.notice = true; }
    }
    function listen() {
        if (tilt.state !== 2) tilt.state = 1;
        window.addEventListener('devicemotion', function(event) {
            var g = event.accelerationIncludingGravity;
            if (!g || g.x == null || g.y == null) {
                if (!tilt.readings) unavailable();
                return;
            }
            tilt.state = 1;
            tilt.x = +g.x;
            tilt.y = +g.y;
            ++tilt.readings;
        });
    }
    if (typeof DeviceMotionEvent == 'undefined') return unavailable();
    if (typeof DeviceMotionEvent.requestPermission != 'function') return listen();
    var gestures = ['touchend', 'pointerup', 'click', 'keydown'];
    function ask() {
        gestures.forEach(function(name) { document.removeEventListener(name, ask, true); });
        DeviceMotionEvent.requestPermission().then(function(answer) {
            if (answer === 'granted') listen(); else unavailable();
        }, function(error) {
            // Asked outside a gesture after all: the next one asks again.
            if (error && error.name === 'NotAllowedError') waitForGesture(); else unavailable();
        });
    }
    function waitForGesture() {
        gestures.forEach(function(name) { document.addEventListener(name, ask, true); });
    }
    tilt.ask = ask;
    waitForGesture();
});

// Asks at once when the page still counts the user's last gesture as active.
EM_JS(void, vortelle_tilt_ask_now, (), {
    var tilt = Module['vortelleTilt'];
    if (!tilt || !tilt.ask || tilt.state !== 0) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    tilt.ask();
});

EM_JS(int, vortelle_tilt_state, (), {
    var tilt = Module['vortelleTilt'];
    return tilt ? tilt.state : 0;
});

EM_JS(int, vortelle_tilt_take_notice, (), {
    var tilt = Module['vortelleTilt'];
    if (!tilt || !tilt.notice) return 0;
    tilt.notice = false;
    return 1;
});

EM_JS(float, vortelle_tilt_axis, (int axis), {
    var tilt = Module['vortelleTilt'];
    return tilt && tilt.state === 1 ? (axis ? tilt.y : tilt.x) : 0;
});

EM_JS(int, vortelle_screen_angle, (), {
    if (window.screen && screen.orientation && typeof screen.orientation.angle == 'number') return screen.orientation.angle;
    return typeof window.orientation == 'number' ? window.orientation : 0;
});

void takePageNotice() {
    if (vortelle_tilt_take_notice()) Accelerometer::postNotice(Accelerometer::unavailableNotice);
}
}  // namespace

void Accelerometer::start(bool userAsked) {
    vortelle_tilt_start();
    if (userAsked) vortelle_tilt_ask_now();
    takePageNotice();
}

Accelerometer::Access Accelerometer::access() {
    switch (vortelle_tilt_state()) {
        case 1: return Access::available;
        case 2: return Access::unavailable;
        default: return Access::unknown;
    }
}

Vector2 Accelerometer::read() {
    vortelle_tilt_start();
    takePageNotice();
    return screenGravity(vortelle_tilt_axis(0), vortelle_tilt_axis(1), vortelle_screen_angle());
}
