/*
 * Turns a path into an object, asking the registered finder before the open scenes, and reports
 * the part of its laid-out rectangle that its clip leaves visible.
 */
#include "platform/ui/UiProbe.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

namespace {
UiProbe::Finder& finder() {
    static UiProbe::Finder registered;
    return registered;
}

// The longest leading part of `path` that names an object, then the children below it.
GameObject* resolve(const std::string& path) {
    // "a/b/c" is tried whole, then as "a/b", then as "a", so an object whose own name contains a
    // slash can still be found.
    for (size_t end = path.size(); end != std::string::npos && end > 0; end = path.rfind('/', end - 1)) {
        std::string head = path.substr(0, end);
        GameObject* found = finder() ? finder()(head) : nullptr;
        if (!found && Host::exists()) found = Host::current().find(head);
        if (!found) continue;
        // The first head that resolves decides: when the path below it leads nowhere, no shorter
        // head is tried.
        return end == path.size() ? found : UiTree::find(*found, path.substr(end + 1));
    }
    return nullptr;
}
}  // namespace

void UiProbe::setFinder(Finder f) { finder() = std::move(f); }

std::optional<UiRect> UiProbe::box(const std::string& path) {
    GameObject* object = resolve(path);
    if (!object || object->destroyed() || !object->activeInHierarchy()) return std::nullopt;
    auto* transform = object->getComponent<RectTransform>();
    if (!transform) return std::nullopt;
    UiRect visible = transform->rect.intersect(transform->clip);
    if (visible.empty()) return std::nullopt;
    return visible;
}
