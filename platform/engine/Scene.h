// A scene: the named objects that make up one screen of the app, owned here. Several scenes can be
// open at once (the main scene loads on top of the loading scene). Components of a scene get awake
// and start only once the scene is activated, so a scene built over several frames starts whole.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class Scene {
public:
    explicit Scene(std::string name) : sceneName(std::move(name)) {}
    const std::string& name() const { return sceneName; }

    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    // The first object of that name (active or not, not being destroyed); null when absent.
    GameObject* find(const std::string& name) const;
    // Marks the object and its children; they are removed at the end of the frame.
    void destroy(GameObject* object);
    // Removes what destroy() marked (called by the host at the end of each frame).
    void removeDestroyed();

    bool activated() const { return isActivated; }
    void activate() { isActivated = true; }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objectList; }

private:
    std::string sceneName;
    bool isActivated = false;
    std::vector<std::unique_ptr<GameObject>> objectList;
};
