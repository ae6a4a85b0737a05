// Operations on interface trees of scene objects: deep copies of row templates, lookups by path,
// and removal of a container's children. Removal goes through Scene::destroy: the objects vanish
// from lookups at once but are released at the end of the frame, so an event handler that
// rebuilds the menu may still touch its own old row. Used by the menu. Main thread only.
#pragma once
#include <string>

class GameObject;

class UiTree {
public:
    // A deep copy of `original` and its children (not those being removed), appended as the last
    // child of `parent` (null: a root) in the parent's scene (or the original's). Names, active
    // flags and every component that can be copied come along; the copy's components get their
    // own awake and start.
    static GameObject& clone(const GameObject& original, GameObject* parent);
    // The object below `root` at a '/'-separated path of child names; null when absent.
    static GameObject* find(const GameObject& root, const std::string& path);
    // The object in `copy` at the place `inOriginal` holds below `original` (references that a
    // copied component keeps into its own template are moved over with this); null when
    // `inOriginal` does not lie under `original`.
    static GameObject* counterpart(const GameObject& original, const GameObject& inOriginal, GameObject& copy);
    // Marks every child of `container` for removal at the end of the frame.
    static void removeChildren(GameObject& container);
};
