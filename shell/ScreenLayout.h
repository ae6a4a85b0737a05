// Hides the layout variant made for notched phones ("ParamSelectorIphoneX"), which this app's
// screens do not need.
#pragma once
#include "platform/engine/Component.h"

class ScreenLayout : public Component {
public:
    void start() override;
};
