// The component base class (the component pattern): behaviour attached to a GameObject. The Host
// calls awake() once the object's scene is active, start() before the first update(), update() once
// per rendered frame, fixedUpdate() once per fixed step (0.02 s) and onRenderImage() while the frame
// is rendered. Delayed calls and routines are scoped to the component and die with it.
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"

class GameObject;
class Host;

class Component {
public:
    Component() = default;
    // A copy is a new, unattached component: it gets its own awake and start.
    Component(const Component& other) : enabled(other.enabled), executionOrder(other.executionOrder) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The copy made when its object is cloned (interface row templates); null: not copied.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onRenderImage() {}
    // After the frame's view is drawn into the window and before the interface goes over it
    // (Host::postRender, called by the app's render step).
    virtual void onPostRender() {}
    virtual void onDestroy() {}

    bool enabled = true;       // disabled components get no start/update/fixedUpdate calls
    int executionOrder = 0;    // lower runs first within awake and start (the settings load is early)

    GameObject& gameObject() const { return *owner; }
    bool isActiveAndEnabled() const;

    // Delayed calls by name: every invoke adds one more pending call; cancelInvoke removes all of them.
    void invoke(const std::string& name, float seconds, std::function<void()> call);
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

    void startRoutine(Routine routine);

private:
    friend class GameObject;
    friend class Host;
    GameObject* owner = nullptr;
    bool awoken = false;
    bool started = false;
};
