// The five tutorial pages on the interface: dark cards with a line of help each; a tap anywhere on
// a card moves on to the next page (the last one closes). The Tutorial component shows them on the
// first start; F1 and the menu's "Help" start it again.
#pragma once

class Scene;
class GameObject;

class TutorialPages {
public:
    static void build(Scene& scene, GameObject& canvas);
};
