/*
 * Copies subtrees of scene objects, finds objects in them and empties them, while the scene
 * creates and destroys the objects themselves. A copy is built depth first, each object before its
 * children. `counterpart` relates a template to its copy by position rather than name: `pathOf`
 * numbers the live siblings on the way to an object, and the same numbers are then followed down
 * the copy. This works because copying skips destroyed children too, so both trees must keep their
 * live child order between the two calls.
 */
#include "platform/ui/UiTree.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {
void copyInto(const GameObject& from, GameObject& to) {
    to.setActive(from.activeSelf());
    for (const auto& component : from.components())
        if (auto copy = component->clone()) to.addComponent(std::move(copy));
    std::vector<GameObject*> children = from.children();
    for (const GameObject* child : children) {
        if (child->destroyed()) continue;
        GameObject& made = to.scene().createObject(child->name(), &to);
        copyInto(*child, made);
    }
}

// Indices of live children from `root` down to `target`; false when target is not below root.
bool pathOf(const GameObject& root, const GameObject& target, std::vector<size_t>& path) {
    for (const GameObject* o = &target; o != &root; o = o->parent()) {
        const GameObject* up = o->parent();
        if (!up) return false;
        size_t index = 0;
        for (const GameObject* sibling : up->children()) {
            if (sibling == o) break;
            if (!sibling->destroyed()) ++index;
        }
        // The walk climbs from the target, so each index goes in front: the second live child of
        // root's first child gives 1, then {0, 1}. A target equal to root leaves the path empty.
        path.insert(path.begin(), index);
    }
    return true;
}
}  // namespace

GameObject& UiTree::clone(const GameObject& original, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : original.scene();
    GameObject& copy = scene.createObject(original.name(), parent);
    copyInto(original, copy);
    return copy;
}

GameObject* UiTree::find(const GameObject& root, const std::string& path) {
    if (path.empty()) return nullptr;
    return root.findChild(path);
}

GameObject* UiTree::counterpart(const GameObject& original, const GameObject& inOriginal, GameObject& copy) {
    std::vector<size_t> path;
    if (!pathOf(original, inOriginal, path)) return nullptr;
    GameObject* at = &copy;
    for (size_t index : path) {
        GameObject* next = nullptr;
        size_t live = 0;
        for (GameObject* child : at->children()) {
            if (child->destroyed()) continue;
            // Destroyed children take no number, so index 1 among {destroyed, A, B} picks B.
            if (live++ == index) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

void UiTree::removeChildren(GameObject& container) {
    std::vector<GameObject*> children = container.children();
    for (GameObject* child : children) container.scene().destroy(child);
}
