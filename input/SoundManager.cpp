#include "input/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Scene.h"

void SoundManager::clickButton() {
    // Its own scene first; the click may also live in another open scene.
    GameObject* object = gameObject().scene().find("ButtonSound");
    if (!object && Host::exists()) object = Host::current().find("ButtonSound");
    if (!object) return;
    if (auto* source = object->getComponent<AudioSource>()) source->play();
}
