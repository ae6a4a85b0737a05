/*
 * Looks the object up by name; a scene without it is left alone.
 */
#include "shell/ScreenLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"

void ScreenLayout::start() {
    if (GameObject* selector = Host::current().find("ParamSelectorIphoneX")) selector->setActive(false);
}
