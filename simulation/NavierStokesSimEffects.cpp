// The post effects of NavierStokesSim's frame step: bloom, sunrays, and the effect layer with lens
// flare and chromatic aberration. Every target here is borrowed from the pool; `bloom`, `sunrays`
// and `effectLayer` go back in display(), the rest before the stage ends.
#include <utility>

#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTargetPool.h"
#include "simulation/NavierStokesSim.h"

namespace {
constexpr int bloomSide = 64;     // pixels, long side of `bloom`; levels are square halves of it
constexpr int bloomLevels = 8;    // at most
constexpr int sunraysSide = 392;  // pixels, long side of the sunrays targets
constexpr int flareMinWidth = 16; // pixels: at or below, the flare has no level
constexpr int flareLastWide = 33; // pixels: a level is halved again while the one before was wider

RenderTarget* pop(std::stack<RenderTarget*>& stack) {
    RenderTarget* top = stack.top();
    stack.pop();
    return top;
}
}  // namespace

// --- Bloom ----------------------------------------------------------------------------

void NavierStokesSim::addBloom() {
    int smallest = flag("Bloom", "Spotlight") ? 4 : 2;
    bloom = &GetTempRT(bloomSide, static_cast<int>(bloomSide / aspectRatio), true);
    smat->setTexture("uTexture", &density->Get());
    smat->setFloat("_BloomThreshold", number("Bloom", "Threshold"));
    Graphics::blit(*smat, bloomPrefilter, *bloom);
    RenderTarget& last = bloomUpPhase(bloomDownPhase(*bloom, smallest));
    smat->setTexture("uTexture", &last);
    smat->setFloat("_BloomIntensity", number("Bloom", "Intensity"));
    Graphics::blit(*smat, bloomFinal, *bloom);
    RenderTargetPool::releaseTemporary(&last);
}

RenderTarget& NavierStokesSim::bloomDownPhase(RenderTarget& first, int smallest) {
    RenderTarget* last = &first;
    for (int k = 1; k <= bloomLevels; ++k) {
        int size = bloomSide >> k;
        if (size < smallest) break;
        smat->setTexture("uTexture", last);
        RenderTarget& level = GetTempRT(size, size, true);
        Graphics::blit(*smat, bloomBlur, level);
        bloomFBO.push(&level);
        last = &level;
    }
    if (!bloomFBO.empty()) bloomFBO.pop();  // the smallest level: it is `last` and needs no up step
    return *last;
}

// A pass may not read the target it draws, so each up step draws into a fresh target of the
// level's size, which then stands in for the level.
RenderTarget& NavierStokesSim::bloomUpPhase(RenderTarget& smallest) {
    RenderTarget* last = &smallest;
    while (!bloomFBO.empty()) {
        RenderTarget* level = pop(bloomFBO);
        smat->setTexture("uTexture", last);
        smat->setTexture("uBloom", level);
        RenderTarget& merged = GetTempRT(level->width(), level->height(), true);
        Graphics::blit(*smat, bloomBlur, merged);
        RenderTargetPool::releaseTemporary(last);
        RenderTargetPool::releaseTemporary(level);
        last = &merged;
    }
    return *last;
}

// --- Sunrays --------------------------------------------------------------------------

void NavierStokesSim::addSunraysEffect() {
    int dyeW = density->width(), dyeH = density->height();
    smat->setVector("texelSize", texelSize(dyeW, dyeH));
    smat->setTexture("uTexture", &density->Get());
    advance(*density, sunrayMask);  // the mask keeps the dye's colour, so it is the dye from now on
    smat->setTexture("uTexture", &density->Get());
    int shortSide = static_cast<int>(sunraysSide / aspectRatio);
    sunrays = &GetTempRT(sunraysSide, shortSide, false);
    Graphics::blit(*smat, sunrayShader, *sunrays);
    smat->setVector("texelSize", {1.0f / dyeW, 0, 0, 0});
    smat->setTexture("uTexture", sunrays);
    sunraysTemp = &GetTempRT(sunraysSide, shortSide, false);
    Graphics::blit(*smat, blurPass, *sunraysTemp);
    smat->setVector("texelSize", {0, 1.0f / dyeH, 0, 0});
    smat->setTexture("uTexture", sunraysTemp);
    Graphics::blit(*smat, blurPass, *sunrays);
    RenderTargetPool::releaseTemporary(std::exchange(sunraysTemp, nullptr));
}

// --- Flare and chromatic aberration ---------------------------------------------------

void NavierStokesSim::addEffects() {
    smat->setFloat("usingChromaticAbb", flag("Chromatic Abb.", "Enabled") ? 1.0f : 0.0f);
    smat->setFloat("_AbberationIntensity", number("Chromatic Abb.", "Intensity"));
    auto [w, h] = grid(dyeLongSide());
    effectLayer = &RenderTargetPool::getTemporary(w, h, RenderTextureFormat::ARGBHalf);
    bool flare = flag("Flare", "Enabled");
    smat->setFloat("usingFlare", flare ? 1.0f : 0.0f);
    RenderTarget& dye = density->Get();
    if (flare) {
        addFlareChain(dye);
        return;
    }
    smat->setTexture("_HighTex", &dye);
    Graphics::blit(*smat, passFlareFinal, *effectLayer);
}

void NavierStokesSim::addFlareChain(RenderTarget& dye) {
    smat->setTexture("uSource", &dye);
    int w = dye.width(), hh = dye.height() / 2;
    smat->setFloat("_FlareThreshold", number("Flare", "Threshold"));
    smat->setFloat("_FlareStretch", number("Flare", "Stretch"));
    smat->setFloat("_FlareIntensity", number("Flare", "Intensity"));
    smat->setColor("_FlareColor", Color(1, 1, 1, 1));
    RenderTarget& start = GetTempRT(w, hh, false);
    Graphics::blit(*smat, passFlarePre, start);
    // A dye this narrow gives no level: the prefiltered start goes straight to the final pass.
    RenderTarget& last = w > flareMinWidth ? flareUpPhase(flareDownPhase(start, w, hh)) : start;
    smat->setTexture("_HighTex", &density->Get());
    smat->setTexture("uSource", &last);
    Graphics::blit(*smat, passFlareFinal, *effectLayer);
    RenderTargetPool::releaseTemporary(&last);
    RenderTargetPool::releaseTemporary(&start);
}

// Only the first size (along the screen's long axis) halves: the levels form a streak pyramid.
RenderTarget& NavierStokesSim::flareDownPhase(RenderTarget& start, int w, int hh) {
    RenderTarget* last = &start;
    int w0 = 0;
    do {
        w0 = w;
        w /= 2;
        RenderTarget& level = GetTempRT(w, hh, false);
        smat->setTexture("uSource", last);
        Graphics::blit(*smat, passFlareDown, level);
        _mipStack.push(&level);
        last = &level;
    } while (w0 > flareLastWide);
    _mipStack.pop();  // the smallest level: it is `last`
    return *last;
}

RenderTarget& NavierStokesSim::flareUpPhase(RenderTarget& smallest) {
    RenderTarget* last = &smallest;
    while (!_mipStack.empty()) {
        RenderTarget* level = pop(_mipStack);
        RenderTarget& up = GetTempRT(level->width(), level->height(), false);
        smat->setTexture("_HighTex", level);
        smat->setTexture("uSource", last);
        Graphics::blit(*smat, passFlareUp, up);
        RenderTargetPool::releaseTemporary(last);
        RenderTargetPool::releaseTemporary(level);
        last = &up;
    }
    return *last;
}
