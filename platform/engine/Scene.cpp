/*
 * Owns a scene's objects and deletes them in two stages: destroy marks an object with everything
 * below it, and removeDestroyed later erases what is marked.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

GameObject& Scene::createObject(const std::string& name, GameObject* parent) {
    objectList.push_back(std::make_unique<GameObject>(name, *this));
    GameObject& object = *objectList.back();
    if (parent) object.setParent(parent);
    return object;
}

GameObject* Scene::find(const std::string& name) const {
    for (const auto& object : objectList)
        if (!object->markedForDestroy && object->name() == name) return object.get();
    return nullptr;
}

void Scene::destroy(GameObject* object) {
    // Null and already marked objects are ignored, so destroying twice is harmless.
    if (!object || object->markedForDestroy) return;
    object->markedForDestroy = true;
    for (auto* child : object->children()) destroy(child);
}

void Scene::removeDestroyed() {
    bool any = std::any_of(objectList.begin(), objectList.end(), [](const auto& o) { return o->markedForDestroy; });
    if (!any) return;
    for (auto& object : objectList) {
        if (!object->markedForDestroy) continue;
        // Erasing waits until this loop ends, so onDestroy() can still reach other marked objects.
        for (auto& component : object->componentList) component->onDestroy();
        // A surviving parent must not keep a pointer to the erased child.
        if (object->parentObject && !object->parentObject->markedForDestroy) object->setParent(nullptr);
    }
    std::erase_if(objectList, [](const auto& o) { return o->markedForDestroy; });
}
