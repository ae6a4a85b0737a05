// Splats and splash colours of NavierStokesSim: how a finger pushes the fluid and drops dye.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/Host.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/Screen.h"
#include "platform/sys/Random.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/CustomException.h"
#include "simulation/NavierStokesSim.h"

namespace {
// Each dab runs the same splat pass twice, first pushing the velocity field with the finger's
// movement and then adding colour to the dye. A "splash" instead starts a routine that repeats
// such dabs over several frames. Both halves wake the resting fluid and turn any failure into a
// CustomException. The hue and timer state behind the animated colours is shared by all fingers
// and moves on with each dye dab.
float smoothDelta() { return Host::exists() ? Host::current().time().smoothDeltaTime : 0.0f; }
}  // namespace

void NavierStokesSim::Splat(Finger& finger, const std::string& action) {
    if (action == "splash") {
        // The upper bound is exclusive, so 7 to 11 dabs. Splash pauses after dabs 0, 3, 6 and so
        // on, which spreads 7 dabs as 1, 3 and 3.
        int range = Random::range(7, 12);
        Vector2 offset = getRandomSplatVector();
        finger.previousPosition = finger.currentPosition + offset;
        // Splash takes its finger by value, since the routine outlives this call and the caller's
        // finger.
        startRoutine(Splash(range, finger, true));
        return;
    }
    velocitySplash(finger);
    densitySplash(finger);
}

void NavierStokesSim::velocitySplash(const Finger& finger) {
    wake();
    try {
        if (!smat || !velocity) throw std::runtime_error("not built");
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        if (w <= 0 || h <= 0) throw std::runtime_error("no screen");
        float force = number("Fluid", "Splat Force");
        Vector2 move = finger.movement();
        smat->setTexture("uTarget", &velocity->Get());
        smat->setFloat("aspectRatio", aspectRatio);
        smat->setFloat("landscape", landscape() ? 1.0f : 0.0f);
        // Both splashes share this material and pass, so each must set the switch itself or
        // inherit the other's value.
        smat->setInt("densitySplash", 0);
        smat->setInt("colorUsed", 0);
        smat->setFloat("_SplatIntensity", number("Fluid", "Intensity"));
        // Position as a share of the screen, mirrored on both axes: x = 270 on a 1080 wide screen
        // gives 0.75.
        smat->setVector("targetPoint", {1 - finger.currentPosition.x / w, 1 - finger.currentPosition.y / h, 0, 0});
        // The minus sign matches the mirrored target point. Moving 54 of 1080 pixels at force 10
        // gives 0.05 * 10 * -50 = -25.
        smat->setVector("color", {move.x / w * force * -50, move.y / h * force * -50, 0, 0});
        float radius = number("Fluid", "Size") / 100;
        // Pressure 3 or more keeps the full radius, 1.5 halves it, and none leaves a fifth.
        if (flag("Device", "Force Touch"))
            radius *= finger.pressure > 0 ? std::clamp(finger.pressure / 3, 0.2f, 1.0f) : 0.2f;
        smat->setFloat("radius", radius);
        advance(*velocity, passSplat);
    } catch (...) {
        throw CustomException(std::string("While velocity splash a problem occured") + truth(!smat));
    }
}

void NavierStokesSim::densitySplash(const Finger& finger) {
    wake();
    try {
        if (!smat || !density) throw std::runtime_error("not built");
        smat->setTexture("uTarget", &density->Get());
        smat->setColor("color", getSplashColor(finger));
        smat->setFloat("aspectRatio", aspectRatio);
        smat->setFloat("landscape", landscape() ? 1.0f : 0.0f);
        smat->setInt("colorUsed", listNameText("Color", "Type") == "Pos. based gradient" ? 1 : 0);
        smat->setInt("densitySplash", 1);
        // Below fixedUpdate() this is fluidPace(); for bursts it is back at 1.
        smat->setFloat("dyeShare", dyeShare);
        advance(*density, passSplat);
    } catch (...) {
        // The null test must come first, as a missing dye is one of the failures that lead here.
        bool dyeMissing = !density || !density->Get().isCreated();
        throw CustomException(std::string("While density splash a problem occured") + truth(!smat) +
                              std::to_string(aspectRatio) + truth(dyeMissing));
    }
}

Color NavierStokesSim::getSplashColor(const Finger& finger) {
    std::string mode = listText("Color", "Type");
    if (mode == "colorGradient") {
        float t = finger.age * number("Color", "Velocity");
        int index = Settings ? Settings->imageIndexInt("Color", "Gradient") : 0;
        // An empty gradient list also ends here, even with index 0.
        if (index < 0 || index >= static_cast<int>(myGradients.size()))
            throw std::out_of_range("gradient index " + std::to_string(index));
        float position = std::fmod(t, 2.0f) != 0 ? std::fmod(t, 1.0f) : 1 - std::fmod(t, 1.0f);
        return myGradients[index].evaluate(position);
    }
    if (mode == "twoColors") {
        std::string text = Settings ? Settings->getText("Color", finger.index % 2 != 0 ? "First" : "Second").value_or("") : "";
        return Color::parseHtml(text).value_or(Color(1, 1, 1, 1));
    }
    if (mode == "RGB") {
        float step = smoothDelta() * number("Color", "Velocity RGB");
        if (hueDir == 0) {
            hue += step;
            // The hue swings back and forth: 0.98 plus a step of 0.05 stops at 1, and the next
            // call gives 0.95.
            if (hue > 1) hue = 1, hueDir = 1;
        } else {
            hue -= step;
            if (hue < 0) hue = 0, hueDir = 0;
        }
        return Color::fromHSV(hue, 1, 1);
    }
    if (mode == "Random Time") {
        colorUpdateTimer += smoothDelta();
        if (colorUpdateTimer > 0.1f) {
            colorUpdateTimer = 0;
            hueColor = Random::value();
        }
        return Color::fromHSV(hueColor, 1, 1);
    }
    // Any other mode keys a random colour by where the touch began, so a drag keeps one colour
    // throughout.
    Vector2 key = finger.startPosition;
    auto it = assignedColors.find(key);
    if (it == assignedColors.end()) {
        Color made(Random::range(0, 100) / 100.0f, Random::range(0, 100) / 100.0f, Random::range(0, 100) / 100.0f, 1);
        it = assignedColors.emplace(key, made).first;
    }
    return it->second;
}
