/*
 * Runs the loading sequence on two delayed calls and a per-frame check of the load operation.
 */
#include "shell/LoadScene.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/PanelAnimator.h"

void LoadScene::start() {
    invoke("loading", 0.2f, [this] { loading(); });
    finishedLoading = false;
}

void LoadScene::loading() {
    if (loadNextScene) loadingOperation = loadNextScene();
}

void LoadScene::update() {
    // Until loading() has stored an operation there is nothing to check; finishedLoading keeps the
    // steps below from running twice.
    if (!loadingOperation || finishedLoading || !loadingOperation->isDone) return;
    if (loadingInfo)
        if (auto* animator = loadingInfo->getComponent<PanelAnimator>()) animator->hide();
    invoke("startSplash", 0.25f, [this] { startSplash(); });
    finishedLoading = true;
}

void LoadScene::startSplash() {
    if (throwOpeningBursts) throwOpeningBursts();
}
