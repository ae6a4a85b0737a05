// The five tutorial pages, shown one after another through their panel animators; interface events
// of the scene call StartTut and showNextTut. On the first start (no shownKey in the preference
// store) it shows the first page by itself and remembers that it did.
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
    static constexpr const char* shownKey = "tutorialShown";  // integer 1 once shown at a first start

    void start() override;
    void update() override;  // a shown card keeps fitting the window as it changes

    void StartTut();
    void showNextTut(int tut);  // 2..5 show that page 0.15 s later; anything else does nothing
    void showTut2();
    void showTut3();
    void showTut4();
    void showTut5();

private:
    static constexpr float margin = 12;  // units kept free beside a card that has to shrink
    static void showPage(GameObject* page);
    static void fitToScreen(GameObject& page);
};
