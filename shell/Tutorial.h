// The five tutorial pages, shown one after another through their panel animators; interface events
// of the scene call StartTut and showNextTut. Until the user has seen it through (no shownKey in
// the preference store) it shows the first page by itself at every start; endTut() closes it and
// remembers that it was seen: after the last page, or when the menu opens over it.
#pragma once
#include "platform/engine/Component.h"

class GameObject;

class Tutorial : public Component {
public:
    GameObject* tut1 = nullptr;
    GameObject* tut2 = nullptr;
    GameObject* tut3 = nullptr;
    GameObject* tut4 = nullptr;
    GameObject* tut5 = nullptr;
    static constexpr const char* shownKey = "tutorialShown";  // integer 1 once tapped through or closed

    void start() override;

    void StartTut();
    void showNextTut(int tut);  // 2..5 show that page 0.15 s later; anything else does nothing
    void showTut2();
    void showTut3();
    void showTut4();
    void showTut5();
    // Hides every page (also one about to show) and marks the tutorial as seen.
    void endTut();
    bool showing() const;  // a page is up or on its way

private:
    static constexpr float margin = 12;  // units kept free beside a card that has to shrink
    static void showPage(GameObject* page);
    static void fitToScreen(GameObject& page);
};
