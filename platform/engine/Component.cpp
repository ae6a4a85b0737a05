/*
 * Hands delayed calls and routines to the current Host together with this component's pointer, so
 * equal names on different components don't collide.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"

// An unattached component has a null owner and counts as inactive.
bool Component::isActiveAndEnabled() const { return enabled && owner && owner->activeInHierarchy(); }

void Component::invoke(const std::string& name, float seconds, std::function<void()> call) {
    Host::current().addDelayedCall(this, name, seconds, std::move(call));
}

void Component::cancelInvoke(const std::string& name) { Host::current().cancelDelayedCalls(this, name); }

bool Component::isInvoking(const std::string& name) const { return Host::current().hasDelayedCall(this, name); }

void Component::startRoutine(Routine routine) { Host::current().startRoutine(this, std::move(routine)); }
