// The five tutorial pages on the interface: dark cards with a line of help each and a button that
// moves on to the next page (the last one closes). The Tutorial component shows them; F1 starts it.
#pragma once

class Scene;
class GameObject;

class TutorialPages {
public:
    static void build(Scene& scene, GameObject& canvas);
};
