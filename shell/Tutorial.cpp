/*
 * Runs the tutorial pages: each is fitted to the window and then shown through its animator. Later
 * pages arrive by delayed calls registered under names, and those same names are how closing
 * cancels them and how showing() sees a page on its way. Pages that are null or have no animator
 * are passed over.
 */
#include "shell/Tutorial.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/gpu/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/PanelAnimator.h"

void Tutorial::start() {
    PreferenceStore* store = PreferenceStore::instance();
    if (!store || store->getInt(shownKey) != 0) return;
    StartTut();
}

// Pending calls are cancelled before the pages are hidden; otherwise a page due within 0.15 s
// would still appear after the close.
void Tutorial::endTut() {
    for (const char* pending : {"showTut2", "showTut3", "showTut4", "showTut5"}) cancelInvoke(pending);
    for (GameObject* page : {tut1, tut2, tut3, tut4, tut5})
        if (auto* animator = page ? page->getComponent<PanelAnimator>() : nullptr; animator && animator->isShown())
            animator->hide();
    if (PreferenceStore* store = PreferenceStore::instance()) store->setInt(shownKey, 1);
}

bool Tutorial::showing() const {
    for (const char* pending : {"showTut2", "showTut3", "showTut4", "showTut5"})
        if (isInvoking(pending)) return true;
    for (GameObject* page : {tut1, tut2, tut3, tut4, tut5})
        if (auto* animator = page ? page->getComponent<PanelAnimator>() : nullptr; animator && animator->isShown()) return true;
    return false;
}

void Tutorial::fitToScreen(GameObject& page) {
    // A card wider than a narrow window shrinks to fit it, with a margin.
    auto* rect = page.getComponent<RectTransform>();
    auto* canvas = page.parent() ? page.parent()->getComponent<Canvas>() : nullptr;
    if (!rect || !canvas || rect->size.x <= 0) return;
    // Pixels divided by pixels per unit gives canvas units: 1080 pixels at 3 per unit are 360,
    // less 24 for both margins leaves 336. A card 400 wide then gets scale 0.84. The scale never
    // exceeds 1, and it stops at 0.5 even if the card is still too wide.
    float available = float(Screen::width()) / canvas->pixelsPerUnit() - 2 * margin;
    float scale = std::clamp(available / rect->size.x, 0.5f, 1.0f);
    rect->scale = {scale, scale};
}

void Tutorial::showPage(GameObject* page) {
    if (!page) return;
    fitToScreen(*page);
    if (auto* animator = page->getComponent<PanelAnimator>()) animator->show();
}

void Tutorial::StartTut() {
    // From the start again, also when asked while a later page is up.
    for (GameObject* page : {tut2, tut3, tut4, tut5})
        if (page)
            if (auto* animator = page->getComponent<PanelAnimator>()) animator->hide();
    showPage(tut1);
}

// Only schedules the page; the one before it is not hidden here. The names must match the lists in
// endTut and showing.
void Tutorial::showNextTut(int tut) {
    switch (tut) {
        case 2: invoke("showTut2", 0.15f, [this] { showTut2(); }); break;
        case 3: invoke("showTut3", 0.15f, [this] { showTut3(); }); break;
        case 4: invoke("showTut4", 0.15f, [this] { showTut4(); }); break;
        case 5: invoke("showTut5", 0.15f, [this] { showTut5(); }); break;
        default: break;
    }
}

void Tutorial::showTut2() { showPage(tut2); }
void Tutorial::showTut3() { showPage(tut3); }
void Tutorial::showTut4() { showPage(tut4); }
void Tutorial::showTut5() { showPage(tut5); }
