// Placeholder until the fluid simulation lands: the two members the settings component calls.
#pragma once
#include "platform/engine/Component.h"

class NavierStokesSim : public Component {
public:
    bool hasMaterial() const { return false; }  // true once the pass material exists
    void setShaderParams() {}                   // uploads every standing shader parameter
};
