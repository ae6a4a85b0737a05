/*
 * Keeps an object's components and its place in the hierarchy. setParent() updates both sides of
 * the link, removing the object from the old parent's list before adding it to the new one.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Host.h"

GameObject::GameObject(std::string name, Scene& scene) : objectName(std::move(name)), owningScene(&scene) {}

GameObject::~GameObject() {
    for (auto& component : componentList) {
        // The Host must drop its pointer while the component still exists; at shutdown the Host
        // may already be gone.
        if (Host::exists()) Host::current().forget(component.get());
    }
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (!o->active) return false;
    return true;
}

void GameObject::setParent(GameObject* parent) {
    if (parentObject) {
        auto& siblings = parentObject->childObjects;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentObject = parent;
    if (parent) parent->childObjects.push_back(this);
}

// Resolves one path segment per level. For "a/b", a first child "a" without a "b" doesn't end the
// search; the next "a" is tried.
GameObject* GameObject::findChild(const std::string& path) const {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto* child : childObjects) {
        if (child->markedForDestroy || child->objectName != first) continue;
        if (slash == std::string::npos) return child;
        if (auto* found = child->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner = this;
    componentList.push_back(std::move(component));
}
