// The five tutorial pages, shown one after another through their panel animators; interface events
// of the scene call StartTut and showNextTut.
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

    void StartTut();
    void showNextTut(int tut);  // 2..5 show that page 0.15 s later; anything else does nothing
    void showTut2();
    void showTut3();
    void showTut4();
    void showTut5();

private:
    static void showPage(GameObject* page);
};
