#include "input/SoundManager.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Scene.h"

namespace {
// The object in any open scene; null when there is no host or no such object.
GameObject* findObject(const char* name) { return Host::exists() ? Host::current().find(name) : nullptr; }

void muteSourceOf(const char* name, bool mute, const Scene* scene) {
    GameObject* object = scene ? scene->find(name) : findObject(name);
    if (auto* source = object ? object->getComponent<AudioSource>() : nullptr) source->setMute(mute);
}
}  // namespace

void SoundManager::awake() { AudioEngine::current().setOutputOpen(false); }

void SoundManager::fixedUpdate() { fixedStepSeen = true; }

void SoundManager::update() {
    // After the frame's fixed steps, whatever the order of the objects within them.
    if (opened || !fixedStepSeen) return;
    opened = true;
    AudioEngine::current().setOutputOpen(true);
}

void SoundManager::clickButton() {
    // Its own scene first; the click may also live in another open scene.
    GameObject* object = gameObject().scene().find("ButtonSound");
    if (!object) object = findObject("ButtonSound");
    if (!object) return;
    if (auto* source = object->getComponent<AudioSource>()) source->play();
}

void SoundManager::setMusicEnabled(bool on) { AudioEngine::current().setListenerVolume(on ? 1.f : 0.f); }

void SoundManager::setWavesOnly(bool on, const Scene* scene) {
    muteSourceOf("SequencerSecond", on, scene);
    muteSourceOf("SequencerMeldoy", on, scene);
}
