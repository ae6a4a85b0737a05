/*
 * Drives components frame by frame and keeps two lists that span frames: named delayed calls and
 * suspended coroutines. runFrame() moves the clock first, because due times and wake times are
 * compared with clockTime.time, then walks the scenes, fires due calls and resumes routines around
 * rendering. Closed scenes and destroyed objects leave only in removeDestroyed() at the end, so
 * raw pointers held during a frame's walks stay usable. Both lists store bare Component pointers,
 * so forget() must run for a component before its memory goes.
 */
#include "platform/engine/Host.h"

#include <algorithm>
#include <stdexcept>

#include "platform/sys/Log.h"

namespace {
Host* runningHost = nullptr;
constexpr double maxFrameDelta = 0.25;  // a stall (debugger, window drag) must not explode the fluid

// Runs one step of a component; an exception leaving it is logged and the host carries on. A
// template, so the per-frame walks call their step without wrapping it in a std::function.
template <class Action>
void runGuarded(Component& component, const char* step, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::write("Exception in " + component.gameObject().name() + " " + step + ": " + error.what());
    } catch (...) {
        Log::write("Exception in " + component.gameObject().name() + " " + step);
    }
}
}  // namespace

Host::Host(Clock& clock) : clock(clock) { runningHost = this; }

Host::~Host() {
    // Scenes go first, while the host still exists for components that cancel their calls.
    sceneList.clear();
    for (auto& routine : routines) routine.handle.destroy();
    routines.clear();
    // The most recently built host is the current one, so an older host that dies later must not
    // unregister its successor.
    if (runningHost == this) runningHost = nullptr;
}

Host& Host::current() {
    if (!runningHost) throw std::logic_error("No host is running");
    return *runningHost;
}

bool Host::exists() { return runningHost != nullptr; }

// --- Scenes ---------------------------------------------------------------------------------

Scene& Host::addScene(const std::string& name) {
    // Scenes are held by pointer, so the returned reference survives growth of the list.
    sceneList.push_back(std::make_unique<Scene>(name));
    return *sceneList.back();
}

// Only queued here: a component may close its own scene in the middle of a walk that still uses
// it.
void Host::closeScene(Scene& scene) { scenesToClose.push_back(&scene); }

Scene* Host::findScene(const std::string& name) const {
    for (const auto& scene : sceneList)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

GameObject* Host::find(const std::string& name) const {
    for (const auto& scene : sceneList)
        if (auto* object = scene->find(name)) return object;
    return nullptr;
}

// --- The loop -------------------------------------------------------------------------------

void Host::runFrame() {
    double frameStart = clock.now();
    advanceTime();
    // A false result abandons the frame after the clock has moved: nothing is updated, drawn or
    // removed, and frameCount stays as it was.
    if (pollEvents && !pollEvents()) {
        quitRequested = true;
        return;
    }
    awakeAndStartNew();

    fixedAccumulator += clockTime.deltaTime;
    int steps = 0;
    clockTime.inFixedStep = true;
    // The small tolerance lets a step run when rounding leaves the accumulator a hair short of a
    // full step.
    while (fixedAccumulator >= clockTime.fixedDeltaTime - 1e-9 && steps < maxFixedStepsPerFrame) {
        if (beforeFixedStep) beforeFixedStep();
        runStep(&Component::fixedUpdate, "fixedUpdate");
        fixedAccumulator -= clockTime.fixedDeltaTime;
        ++steps;
    }
    clockTime.inFixedStep = false;
    // Drops the backlog after a stall, keeping at most one step. With 0.02 s steps and a limit of
    // 5, a 0.25 s frame runs 0.1 s of steps and cuts the remaining 0.15 to 0.02, so slow frames
    // can't pile up ever more work.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator = std::min<double>(fixedAccumulator, clockTime.fixedDeltaTime);

    runStep(&Component::update, "update");
    runDueDelayedCalls();
    resumeRoutines(false);

    runStep(&Component::onRenderImage, "onRenderImage");
    if (render) render();
    resumeRoutines(true);
    if (present) present();

    removeDestroyed();
    ++clockTime.frameCount;

    if (!fixedFrameDelta && (targetFps > 0 || idle)) {
        // Idling can only lower the rate: a target of 60 with an idle rate of 4 gives 4, or 0.25 s
        // per frame, while a target of 2 stays 2. An unpaced host (target 0) also drops to the
        // idle rate.
        double rate = idle ? (targetFps > 0 ? std::min<double>(targetFps, idleFrameRate) : idleFrameRate) : targetFps;
        double remaining = frameStart + 1.0 / rate - clock.now();
        if (remaining > 0) {
            if (idle && waitForEvents) waitForEvents(remaining);
            else clock.sleepFor(remaining);
        }
    }
}

void Host::advanceTime() {
    double now = clock.now();
    double delta = 0;
    if (fixedFrameDelta) delta = *fixedFrameDelta;
    else if (lastFrameStart >= 0) delta = std::min(now - lastFrameStart, maxFrameDelta);
    lastFrameStart = now;
    clockTime.deltaTime = static_cast<float>(delta);
    clockTime.time += delta;
    // An exponential average over roughly ten frames.
    if (clockTime.smoothDeltaTime <= 0) clockTime.smoothDeltaTime = clockTime.deltaTime;
    else clockTime.smoothDeltaTime += (clockTime.deltaTime - clockTime.smoothDeltaTime) * 0.1f;
}

void Host::runStep(void (Component::*step)(), const char* stepName) {
    // Index loops: a step may add scenes, objects or components while we walk.
    for (size_t s = 0; s < sceneList.size(); ++s) {
        Scene* scene = sceneList[s].get();
        if (!scene->activated()) continue;
        for (size_t o = 0; o < scene->objects().size(); ++o) {
            GameObject* object = scene->objects()[o].get();
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            for (size_t c = 0; c < object->components().size(); ++c) {
                Component& component = *object->components()[c];
                // Tested just before each call, so a component disabled earlier in the walk is
                // skipped, and one added during it waits until awakeAndStartNew() has handled it.
                if (!component.awoken || !component.enabled || !component.started) continue;
                runGuarded(component, stepName, [&] { (component.*step)(); });
            }
        }
    }
}

void Host::awakeAndStartNew() {
    // Collected before any callback runs, since awake() and start() may add objects and
    // components; those additions are picked up next frame.
    std::vector<Component*> fresh, toStart;
    for (auto& scene : sceneList) {
        if (!scene->activated()) continue;
        for (auto& object : scene->objects()) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            for (auto& component : object->components()) {
                if (!component->awoken) fresh.push_back(component.get());
                else if (!component->started && component->enabled) toStart.push_back(component.get());
            }
        }
    }
    auto byOrder = [](Component* a, Component* b) { return a->executionOrder < b->executionOrder; };
    std::stable_sort(fresh.begin(), fresh.end(), byOrder);
    for (auto* component : fresh) {
        // Set before the call, so an awake() that throws is not repeated every frame.
        component->awoken = true;
        runGuarded(*component, "awake", [&] { component->awake(); });
    }
    // Read after all the awakes, so a component disabled by then is not started; the scan above
    // finds it once it is enabled again.
    for (auto* component : fresh)
        if (component->enabled) toStart.push_back(component);
    std::stable_sort(toStart.begin(), toStart.end(), byOrder);
    for (auto* component : toStart) {
        if (component->started || component->gameObject().destroyed()) continue;
        component->started = true;
        runGuarded(*component, "start", [&] { component->start(); });
    }
}

void Host::removeDestroyed() {
    for (auto& scene : sceneList) scene->removeDestroyed();
    for (Scene* closing : scenesToClose) {
        // Compares addresses without dereferencing, so a scene queued twice is simply not found
        // the second time.
        std::erase_if(sceneList, [closing](const auto& s) { return s.get() == closing; });
    }
    scenesToClose.clear();
}

// --- Delayed calls --------------------------------------------------------------------------

void Host::addDelayedCall(Component* owner, const std::string& name, float seconds, std::function<void()> call) {
    // A negative delay counts as zero, and callOrder makes calls due at the same time run in the
    // order they were added.
    delayedCalls.push_back({owner, name, clockTime.time + std::max(0.0f, seconds), callOrder++, std::move(call)});
}

void Host::cancelDelayedCalls(Component* owner, const std::string& name) {
    std::erase_if(delayedCalls, [&](const DelayedCall& c) { return c.owner == owner && c.name == name; });
}

bool Host::hasDelayedCall(const Component* owner, const std::string& name) const {
    return std::any_of(delayedCalls.begin(), delayedCalls.end(),
                       [&](const DelayedCall& c) { return c.owner == owner && c.name == name; });
}

void Host::runDueDelayedCalls() {
    for (;;) {
        // Earliest due first; calls scheduled by a call wait for their own time.
        auto next = delayedCalls.end();
        for (auto it = delayedCalls.begin(); it != delayedCalls.end(); ++it) {
            // For example, 0.1f widens to about 0.1000000015, which would miss a clock standing at
            // exactly 0.1 without the tolerance.
            if (it->due > clockTime.time + 1e-5) continue;  // delays arrive as float seconds
            if (next == delayedCalls.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == delayedCalls.end()) return;
        // Taken out of the list before it runs, because the call may add or cancel others and so
        // invalidate the iterator. The search then restarts, so a zero-delay call added here still
        // runs in this pass.
        DelayedCall call = std::move(*next);
        delayedCalls.erase(next);
        if (call.owner->gameObject().destroyed()) continue;
        runGuarded(*call.owner, call.name.c_str(), call.call);
    }
}

// --- Routines -------------------------------------------------------------------------------

void Host::startRoutine(Component* owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return;
    routines.push_back({owner, handle, 0, clockTime.frameCount});
    // The first stretch runs at once, inside the caller's step, not on the next pass.
    resume(routines.back());
    // resume() may have finished it; finished routines are dropped on the next pass.
}

void Host::resume(RunningRoutine& routine) {
    auto& promise = routine.handle.promise();
    // Cleared first, so that the value found after resuming is the wait the routine has just asked
    // for.
    promise.wait = RoutineWait::None;
    routine.handle.resume();
    if (promise.failure) {
        // Rethrown only to read the message; the exception goes no further than the log.
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& error) {
            Log::write("Exception in routine of " + routine.owner->gameObject().name() + ": " + error.what());
        } catch (...) {
            Log::write("Exception in routine of " + routine.owner->gameObject().name());
        }
        promise.failure = nullptr;
    }
    // Counted from the moment of suspension: a 0.5 s wait begun at time 3.0 wakes at 3.5.
    if (promise.wait == RoutineWait::Seconds) routine.wakeTime = clockTime.time + promise.seconds;
    routine.frameStarted = clockTime.frameCount;
}

void Host::resumeRoutines(bool endOfFrame) {
    // Only routines that were waiting before this pass resume in it.
    size_t count = routines.size();
    for (size_t i = 0; i < count && i < routines.size(); ++i) {
        RunningRoutine& routine = routines[i];
        if (routine.handle.done()) continue;
        auto& promise = routine.handle.promise();
        bool due = false;
        switch (promise.wait) {
            case RoutineWait::EndOfFrame: due = endOfFrame; break;
            // A routine that suspends in frame 10 fails 10 > 10 for the rest of that frame and
            // resumes in frame 11, even if it suspended in the end-of-frame pass.
            case RoutineWait::NextFrame: due = !endOfFrame && clockTime.frameCount > routine.frameStarted; break;
            case RoutineWait::Seconds: due = !endOfFrame && clockTime.time + 1e-5 >= routine.wakeTime; break;  // float seconds
            case RoutineWait::Until: due = !endOfFrame && promise.condition && promise.condition(); break;
            case RoutineWait::None: break;
        }
        if (due) {
            RunningRoutine copy = routine;  // resume may start new routines and move the vector
            resume(copy);
            // resume() updated wakeTime and frameStarted on the copy, so they have to be stored
            // back.
            routines[i] = copy;
        }
    }
    // Erasing the entry does not free the coroutine, so destroy() is called on the handle first.
    std::erase_if(routines, [](RunningRoutine& r) {
        if (!r.handle.done()) return false;
        r.handle.destroy();
        return true;
    });
}

void Host::forget(Component* owner) {
    std::erase_if(delayedCalls, [owner](const DelayedCall& c) { return c.owner == owner; });
    // Routines are destroyed wherever they are suspended; their remaining code never runs, but the
    // locals in the coroutine frame are destructed.
    std::erase_if(routines, [owner](RunningRoutine& r) {
        if (r.owner != owner) return false;
        r.handle.destroy();
        return true;
    });
}
