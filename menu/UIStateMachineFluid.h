// Placeholder until the settings menu lands: the member the settings component calls.
#pragma once
#include "platform/engine/Component.h"

class UIStateMachineFluid : public Component {
public:
    void createMenuItems() {}  // rebuilds the menu rows from the settings document
};
