#include "shell/Tutorial.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/PanelAnimator.h"

void Tutorial::showPage(GameObject* page) {
    if (!page) return;
    if (auto* animator = page->getComponent<PanelAnimator>()) animator->show();
}

void Tutorial::StartTut() { showPage(tut1); }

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
