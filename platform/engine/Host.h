// The host loop (the update-method pattern): it owns the open scenes and drives every component.
// One frame: advance time, poll events, awake/start new components, run fixed steps from an
// accumulator (0.02 s each, at most maxFixedStepsPerFrame), update, due delayed calls and routines,
// render, end-of-frame routines, present, remove destroyed objects, then pace to the target frame
// rate (not with a fixed frame delta, which runs as fast as it can). An exception that leaves a
// component's step is logged and the host carries on.
// Main thread only; Host::current() is the one running host.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

class Host {
public:
    explicit Host(Clock& clock);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& current();      // the live host (there is exactly one while the app runs)
    static bool exists();

    // --- Scenes -------------------------------------------------------------------------
    Scene& addScene(const std::string& name);  // additive; activate() it when it is complete
    void closeScene(Scene& scene);             // at the end of the frame
    Scene* findScene(const std::string& name) const;
    GameObject* find(const std::string& name) const;  // first object of that name in any open scene
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return sceneList; }

    // --- Time ---------------------------------------------------------------------------
    const Time& time() const { return clockTime; }
    int targetFrameRate() const { return targetFps; }
    void setTargetFrameRate(int fps) { targetFps = fps; }  // 0 or less: unpaced
    void setFixedFrameDelta(std::optional<double> seconds) { fixedFrameDelta = seconds; }
    bool hasFixedFrameDelta() const { return fixedFrameDelta.has_value(); }
    int maxFixedStepsPerFrame = 5;
    // While idle (nothing moves, no input), frames come at most idleFrameRate a second, and the
    // wait between them ends early when an event arrives: waitForEvents(seconds) on the desktop,
    // eventsPending() before a browser's animation frame. A run at a fixed frame time never idles.
    bool idle = false;
    double idleFrameRate = 4;
    std::function<void(double)> waitForEvents;
    std::function<bool()> eventsPending;
    double secondsSinceFrameStart() const { return lastFrameStart < 0 ? 1e9 : clock.now() - lastFrameStart; }

    // --- The loop -----------------------------------------------------------------------
    std::function<bool()> pollEvents;  // called first in a frame; false ends the loop
    std::function<void()> beforeFixedStep;  // before each fixed step's components (input advances fingers)
    std::function<void()> render;      // draws the frame after update; calls postRender() once the view is drawn
    std::function<void()> present;     // shows it, after the end-of-frame routines
    std::function<void()> finished;    // once, after the last frame
    void runFrame();
    // Runs onPostRender of every component: the render step calls it once the window holds the
    // view and before the interface is drawn over it.
    void postRender() { runStep(&Component::onPostRender, "onPostRender"); }
    // Frames until quit() or pollEvents says stop. The desktop returns then; in a browser the page
    // drives the frames and run() never returns (HostLoopDesktop.cpp, HostLoopWeb.cpp).
    void run();
    void quit() { quitRequested = true; }
    bool quitting() const { return quitRequested; }

    // --- Used by Component --------------------------------------------------------------
    void addDelayedCall(Component* owner, const std::string& name, float seconds, std::function<void()> call);
    void cancelDelayedCalls(Component* owner, const std::string& name);
    bool hasDelayedCall(const Component* owner, const std::string& name) const;
    void startRoutine(Component* owner, Routine routine);
    void forget(Component* owner);  // drops its calls and routines (component destroyed)
    size_t routineCount() const { return routines.size(); }

private:
    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        long long order;
        std::function<void()> call;
    };
    struct RunningRoutine {
        Component* owner;
        Routine::Handle handle;
        double wakeTime;
        long long frameStarted;
    };

    void advanceTime();
    void awakeAndStartNew();
    // Calls `step` on every started, enabled component of the active scenes, each guarded.
    void runStep(void (Component::*step)(), const char* stepName);
    void runDueDelayedCalls();
    void resumeRoutines(bool endOfFrame);
    void resume(RunningRoutine& routine);
    void removeDestroyed();

    Clock& clock;
    Time clockTime;
    int targetFps = 60;
    std::optional<double> fixedFrameDelta;
    double lastFrameStart = -1;
    double fixedAccumulator = 0;
    bool quitRequested = false;
    long long callOrder = 0;
    std::vector<std::unique_ptr<Scene>> sceneList;
    std::vector<Scene*> scenesToClose;
    std::vector<DelayedCall> delayedCalls;
    std::vector<RunningRoutine> routines;
};
