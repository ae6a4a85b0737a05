// Marks objects that exist only for another platform's build: its object hides itself at start.
#pragma once
#include "platform/engine/Component.h"

class hideAndroid : public Component {
public:
    void start() override;
};
