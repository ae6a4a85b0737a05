// A named object of a scene: an active flag, a parent and children (found by name), and the
// components attached to it, which it owns. Destroying goes through Scene::destroy and takes effect
// at the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Scene;

class GameObject {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return objectName; }
    void setName(std::string name) { objectName = std::move(name); }
    Scene& scene() const { return *owningScene; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;  // active, and every parent active too
    void setActive(bool value) { active = value; }

    GameObject* parent() const { return parentObject; }
    const std::vector<GameObject*>& children() const { return childObjects; }
    void setParent(GameObject* parent);
    // A direct child by name, or a path of child names separated by '/'; null when absent.
    GameObject* findChild(const std::string& path) const;
    bool destroyed() const { return markedForDestroy; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    // Attaches a component made elsewhere (a clone); returns it.
    Component& addComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : componentList)
            if (auto* match = dynamic_cast<T*>(c.get())) return match;
        return nullptr;
    }

    template <class T>
    T* getComponentInChildren() const {
        if (auto* own = getComponent<T>()) return own;
        for (auto* child : childObjects)
            if (auto* found = child->getComponentInChildren<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);

    std::string objectName;
    Scene* owningScene;
    bool active = true;
    bool markedForDestroy = false;
    GameObject* parentObject = nullptr;
    std::vector<GameObject*> childObjects;
    std::vector<std::unique_ptr<Component>> componentList;
};
