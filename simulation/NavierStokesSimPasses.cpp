// The solver passes of NavierStokesSim's frame step and the composition into `result`.
#include <string>
#include <utility>

#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTargetPool.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/CustomException.h"
#include "simulation/NavierStokesSim.h"

// The double-buffer step: inputs were bound to Get() before; the pass writes the spare.
void NavierStokesSim::advance(RenderTextureDoubleBuffered& pair, int pass) {
    // With A current and bound, the swap makes B current, so the pass reads A and draws into B.
    // Drawing without the swap would write the very target being read. Callers must bind their
    // inputs before this call, and whoever reads the result must bind Get() again.
    pair.Swap();
    Graphics::blit(*smat, pass, pair.Get());
}

// The borrowed target is kept in curlOrDivergence, which holds one at a time: the curl must be
// given back before the divergence is borrowed.
RenderTarget& NavierStokesSim::borrowSimGrid() {
    auto [w, h] = grid(simLongSide());
    return RenderTargetPool::getTemporary(w, h, RenderTextureFormat::RGHalf);
}

// Adds one wide splat at the centre of the field whose colour carries a velocity: x = 2 with gyro
// force 3 and splat force 10 gives 2 * -0.5 * 3 * 10 = -30. The radius is Size / 10, ten times the
// one velocitySplash starts from.
void NavierStokesSim::SetForce(float x, float y) {
    float g = number("Device", "Gyro force"), f = number("Fluid", "Splat Force");
    smat->setTexture("uTarget", &velocity->Get());
    smat->setFloat("aspectRatio", aspectRatio);
    smat->setFloat("landscape", landscape() ? 1.0f : 0.0f);
    smat->setFloat("_SplatIntensity", 1.0f);
    smat->setVector("targetPoint", {0.5f, 0.5f, 0, 0});
    smat->setVector("color", {x * -0.5f * g * f, y * -0.5f * g * f, 0, 0});
    smat->setFloat("radius", number("Fluid", "Size") / 10.0f);
    // passSplat also serves densitySplash, and the material keeps its values between passes, so
    // both switches are put back to 0 for a velocity splat.
    smat->setInt("colorUsed", 0);
    smat->setInt("densitySplash", 0);
    advance(*velocity, passSplat);
}

void NavierStokesSim::addCurlAndVorticity() {
    try {
        if (!smat || !velocity) throw std::runtime_error("not built");
        smat->setTexture("uVelocity", &velocity->Get());
        smat->setVector("texelSize", texelSize(velocity->width(), velocity->height()));
        curlOrDivergence = &borrowSimGrid();
        Graphics::blit(*smat, passCurl, *curlOrDivergence);
        smat->setTexture("uCurl", curlOrDivergence);
        advance(*velocity, passVorticity);
        // Given back only now because the vorticity pass reads it through uCurl.
        RenderTargetPool::releaseTemporary(curlOrDivergence);
    } catch (...) {
        // The appended flags tell, in this order, whether the material, the velocity pair or the
        // curl target was null. The text of the caught exception is not carried over.
        throw CustomException(std::string("While setting curl and vorticity there was a problem") + truth(!smat) +
                              truth(!velocity) + truth(!curlOrDivergence));
    }
}

// The target stays borrowed when this returns: addPressure reads it in each of its passes and
// gives it back, so the two calls belong together in this order.
void NavierStokesSim::addDivergence() {
    smat->setTexture("uVelocity", &velocity->Get());
    curlOrDivergence = &borrowSimGrid();
    smat->setVector("texelSize", texelSize(curlOrDivergence->width(), curlOrDivergence->height()));
    Graphics::blit(*smat, passDivergence, *curlOrDivergence);
}

// Without walls the dye pass is skipped, but the velocity pass runs in both cases and gets the
// choice through noWalls.
void NavierStokesSim::addBorderEffects() {
    bool open = listText("Fluid", "Borders") == "No walls";
    smat->setFloat("noWalls", open ? 1.0f : 0.0f);
    if (!open) {
        smat->setVector("texelSize", texelSize(velocity->width(), velocity->height()));
        smat->setTexture("uSource", &density->Get());
        advance(*density, passBorder);
    }
    smat->setVector("texelSize", texelSize(pressure->width(), pressure->height()));
    smat->setTexture("uSource", &velocity->Get());
    advance(*velocity, passBorder);
}

void NavierStokesSim::clearPressure() {
    smat->setVector("texelSize", texelSize(pressure->width(), pressure->height()));
    smat->setTexture("uTexture", &pressure->Get());
    // In double: an integer near INT_MIN must not overflow.
    double durability = Settings ? Settings->getInt("Fluid", "Force durability") : 0;
    // Durability 0, also used without Settings, gives 1, and durability 1 gives 0. For -2147483648
    // the result is 2147483649, which a 32-bit int could not hold.
    smat->setFloat("value", static_cast<float>(1 - durability));
    advance(*pressure, passClear);
}

// Refines the pressure step by step: each pass reads the previous pass's output and the same
// unchanged divergence. Zero iterations leave the pressure as clearPressure made it.
void NavierStokesSim::addPressure() {
    smat->setVector("texelSize", texelSize(pressure->width(), pressure->height()));
    smat->setTexture("uDivergence", curlOrDivergence);
    int iterations = Settings ? Settings->PressureIterations : 20;
    for (int i = 0; i < iterations; ++i) {
        // Has to be bound anew in each round because advance() swaps the pair. Bound once to A,
        // the first pass would write B and the second would write A while still reading it.
        smat->setTexture("uPressure", &pressure->Get());
        advance(*pressure, passPressure);
    }
    RenderTargetPool::releaseTemporary(curlOrDivergence);
}

// Needs the pressure that addPressure ended with. Only the velocity pair swaps, so the pressure
// stays current for the next frame step.
void NavierStokesSim::velocityGradientSubstract() {
    smat->setVector("texelSize", texelSize(velocity->width(), velocity->height()));
    smat->setTexture("uVelocity", &velocity->Get());
    smat->setTexture("uPressure", &pressure->Get());
    advance(*velocity, passGradientSubtract);
}

// The velocity carries itself, so source and carrier are the same target. Greater durability means
// less dissipation: 2.0 gives 0.2.
void NavierStokesSim::addVelocityAdvection() {
    smat->setVector("texelSize", texelSize(velocity->width(), velocity->height()));
    smat->setVector("dyeTexelSize", texelSize(density->width(), density->height()));
    smat->setTexture("uSource", &velocity->Get());
    smat->setTexture("uVelocity", &velocity->Get());
    smat->setFloat("isVel", 1.0f);
    smat->setFloat("warp", flag("Fluid", "Warp") ? 1.0f : 0.0f);
    smat->setFloat("dissipation", 2.2f - number("Fluid", "Movement durability"));
    advance(*velocity, passAdvection);
}

// Moves the dye along the current velocity with the same pass, told apart by isVel. warp is not
// set here, so the value from addVelocityAdvection still holds. Durability 3 gives a dissipation
// of 1.
void NavierStokesSim::addDensityAdvection() {
    smat->setFloat("isVel", 0.0f);
    smat->setVector("texelSize", texelSize(velocity->width(), velocity->height()));
    smat->setVector("dyeTexelSize", texelSize(density->width(), density->height()));
    smat->setTexture("uVelocity", &velocity->Get());
    smat->setTexture("uSource", &density->Get());
    double durability = Settings ? Settings->getInt("Fluid", "Durability") : 0;
    smat->setFloat("dissipation", static_cast<float>(4 - durability));
    advance(*density, passAdvection);
}

// Has to come after the effect stages, since it both reads their targets and returns them to the
// pool. The switches are read once, so what is bound and what is released follow the same choice.
void NavierStokesSim::display() {
    smat->setVector("texelSize", texelSize(density->width(), density->height()));
    bool effects = effectsOn(), withBloom = flag("Bloom", "Enabled"), withSunrays = flag("Sunrays", "Enabled");
    // Without an effect layer made this frame the dye itself is shown, never a stale target.
    if (effects && effectLayer) smat->setTexture("uSource", effectLayer);
    else smat->setTexture("uSource", &density->Get());
    if (withBloom) smat->setTexture("uBloom", bloom);
    if (withSunrays) smat->setTexture("uSunrays", sunrays);
    Graphics::blit(*smat, passDisplay, *result);
    // Nulling the member with the release is what lets the next frame notice that no new layer was
    // made.
    if (effects) RenderTargetPool::releaseTemporary(std::exchange(effectLayer, nullptr));
    if (withSunrays) RenderTargetPool::releaseTemporary(std::exchange(sunrays, nullptr));
    if (withBloom) RenderTargetPool::releaseTemporary(std::exchange(bloom, nullptr));
}
