// Picks one of the loading panel's messages: the children of `messages` start inactive and start()
// activates one at random, never the last (the last child is kept as a spare).
#pragma once
#include "platform/engine/Component.h"

class GameObject;

class RandomMessage : public Component {
public:
    GameObject* messages = nullptr;
    void start() override;
};
