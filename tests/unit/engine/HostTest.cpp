/*
 * Tests the frame loop of Host: the order of component callbacks, fixed steps, delayed calls,
 * routines, destruction and pacing. Probe components and routines write what happens to them into
 * a vector, and the tests compare that record after a given number of frames. HostFixture advances
 * 0.01 s per frame, so a delay translates directly into a frame count. The pacing tests build a
 * bare Host on a ManualClock instead and read from the clock how long it slept.
 */
#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"
#include "platform/sys/Log.h"
#include "support/ManualHost.h"

namespace {

// Records what the host calls, in order, into a shared journal.
struct Probe : Component {
    // Borrowed, not owned. The fixture's journal member is destroyed before its ManualHost base,
    // so a probe must not write to it during teardown.
    std::vector<std::string>* journal;
    std::string tag;
    // The order is set in the constructor so that it is in place before the host sorts components
    // for awake and start.
    Probe(std::vector<std::string>* j, std::string t, int order = 0) : journal(j), tag(std::move(t)) { executionOrder = order; }
    void awake() override { journal->push_back(tag + ".awake"); }
    void start() override { journal->push_back(tag + ".start"); }
    void update() override { journal->push_back(tag + ".update"); }
    void fixedUpdate() override { journal->push_back(tag + ".fixed"); }
};

struct Thrower : Component {
    int updates = 0;
    void update() override {
        // Counted before the throw, so the count shows that the host called update again after an
        // earlier failure.
        ++updates;
        throw std::runtime_error("boom");
    }
};

struct HostFixture : ::testing::Test, ManualHost {
    std::vector<std::string> journal;
    HostFixture() : ManualHost("Test", 0.01) {}
    int count(const std::string& entry) const { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }
};

TEST_F(HostFixture, AwakeOfEveryComponentRunsBeforeAnyStartAndEarlyOrderFirst) {
    scene.createObject("a").addComponent<Probe>(&journal, "a");
    // Added second but with order -100: it comes first in awake and start, while update keeps the
    // order of creation.
    scene.createObject("s").addComponent<Probe>(&journal, "settings", -100);
    host.runFrame();
    EXPECT_TRUE(journal.empty()) << "an inactive scene starts nothing";
    scene.activate();
    host.runFrame();
    // Fixed steps depend on the accumulated time, not on the order tested here, so they are taken
    // out before the comparison.
    std::erase_if(journal, [](const std::string& e) { return e.ends_with(".fixed"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"settings.awake", "a.awake", "settings.start", "a.start",
                                                 "a.update", "settings.update"}))
        << "updates run in scene order";
}

TEST_F(HostFixture, FixedStepsFollowTheAccumulator) {
    scene.activate();
    scene.createObject("a").addComponent<Probe>(&journal, "a");
    host.setFixedFrameDelta(0.05);  // 2.5 fixed steps of 0.02 per frame
    // Four frames make 0.2 s, which is ten steps of 0.02 s. The half step left by one frame must
    // carry over to the next, or only eight would run.
    frames(4);
    EXPECT_EQ(count("a.fixed"), 10);
    EXPECT_EQ(count("a.update"), 4);
}

TEST_F(HostFixture, AnExceptionInAStepIsLoggedAndTheHostCarriesOn) {
    scene.activate();
    auto& thrower = scene.createObject("bad").addComponent<Thrower>();
    // Created after the thrower, so its update comes later in the same frame and would be lost if
    // the exception ended the whole step.
    scene.createObject("good").addComponent<Probe>(&journal, "good");
    Log::Capture log;
    host.runFrame();
    host.runFrame();
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(count("good.update"), 2);
    EXPECT_TRUE(log.contains("boom"));
}

TEST_F(HostFixture, InvokeAddsOneMoreCallAndCancelRemovesAllOfThatName) {
    scene.activate();
    auto& probe = scene.createObject("a").addComponent<Probe>(&journal, "a");
    host.runFrame();
    int fired = 0, other = 0;
    probe.invoke("show", 0.05f, [&] { ++fired; });
    probe.invoke("show", 0.05f, [&] { ++fired; });
    probe.invoke("blink", 0.05f, [&] { ++other; });
    EXPECT_TRUE(probe.isInvoking("show"));
    host.runFrame();
    host.runFrame();
    EXPECT_EQ(fired, 0) << "not due before 0.05 s";
    // Together with the two frames above this makes five, 0.05 s in all. Both "show" calls fire,
    // since a repeated name adds a call and does not replace the earlier one.
    host.runFrame();
    host.runFrame();
    host.runFrame();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(other, 1);

    probe.invoke("show", 0.02f, [&] { ++fired; });
    probe.invoke("show", 0.03f, [&] { ++fired; });
    probe.cancelInvoke("show");
    EXPECT_FALSE(probe.isInvoking("show"));
    // Five frames pass both due times, 0.02 s and 0.03 s, so a call that survived the cancel would
    // show in the count.
    frames(5);
    EXPECT_EQ(fired, 2);
}

// The coroutine keeps both parameters as references across its suspensions, so the caller's vector
// and host must outlive it.
Routine sequence(std::vector<std::string>& journal, Host& host) {
    journal.push_back("begin@" + std::to_string(host.time().frameCount));
    co_await EndOfFrame{};
    journal.push_back("endOfFrame@" + std::to_string(host.time().frameCount));
    co_await NextFrame{};
    journal.push_back("nextFrame@" + std::to_string(host.time().frameCount));
    co_await Seconds{0.1f};
    journal.push_back("seconds@" + std::to_string(host.time().frameCount));
}

TEST_F(HostFixture, RoutinesResumeAtTheEndOfTheFrameOnTheNextFrameAndAfterATime) {
    scene.activate();
    auto& probe = scene.createObject("a").addComponent<Probe>(&journal, "a");
    host.runFrame();  // frame 0 done
    std::vector<std::string> steps;
    probe.startRoutine(sequence(steps, host));
    // No frame has run since the start: startRoutine itself runs the body up to its first
    // co_await. The count already reads 1 because frame 0 is complete.
    EXPECT_EQ(steps, std::vector<std::string>{"begin@1"});
    host.runFrame();  // frame 1: end of frame
    host.runFrame();  // frame 2: next frame
    EXPECT_EQ(steps, (std::vector<std::string>{"begin@1", "endOfFrame@1", "nextFrame@2"}));
    // Runs past the expected frame, 2 + 0.1 / 0.01 = 12, so the finished routine has also been
    // removed by the time it is checked.
    frames(12);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[3], "seconds@12") << "0.1 s at 0.01 s per frame after frame 2";
    EXPECT_EQ(host.routineCount(), 0u);
}

// The flag is taken by value so that the coroutine shares its ownership and can still read it
// after the caller's temporary pointer is gone.
Routine waitsFor(std::shared_ptr<bool> done, int& resumed) {
    WaitUntil arrived{[done] { return *done; }};
    co_await arrived;
    ++resumed;
}

TEST_F(HostFixture, AWaitForWhatIsAlreadyThereGoesOnAtOnceAndOtherwiseOnceItCame) {
    scene.activate();
    auto& probe = scene.createObject("a").addComponent<Probe>(&journal, "a");
    int resumed = 0;
    probe.startRoutine(waitsFor(std::make_shared<bool>(true), resumed));  // a result handed over at once
    // No frame has run yet, so a condition that already holds does not cost the routine a frame.
    EXPECT_EQ(resumed, 1);
    auto later = std::make_shared<bool>(false);
    probe.startRoutine(waitsFor(later, resumed));
    host.runFrame();
    EXPECT_EQ(resumed, 1);
    *later = true;
    host.runFrame();
    EXPECT_EQ(resumed, 2);
}

// Never returns by itself, so the routine count can only drop to zero if the host discards it
// along with its owner.
Routine waitsForever(int& resumed) {
    for (;;) {
        co_await NextFrame{};
        ++resumed;
    }
}

TEST_F(HostFixture, DestroyedObjectsGoAtTheEndOfTheFrameWithTheirCallsAndRoutines) {
    scene.activate();
    GameObject& parent = scene.createObject("parent");
    scene.createObject("child", &parent);
    auto& probe = parent.addComponent<Probe>(&journal, "p");
    host.runFrame();
    int resumed = 0, fired = 0;
    probe.startRoutine(waitsForever(resumed));
    probe.invoke("later", 0.05f, [&] { ++fired; });
    // The object can no longer be found by name at once, but it and its child stay in the list
    // until the frame ends.
    scene.destroy(&parent);
    EXPECT_EQ(scene.find("parent"), nullptr);
    EXPECT_EQ(scene.objects().size(), 2u) << "removal waits for the end of the frame";
    host.runFrame();
    EXPECT_TRUE(scene.objects().empty());
    // Ten frames are 0.1 s, twice the delay of the pending call.
    frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(host.routineCount(), 0u);
}

TEST(HostPacing, PacesToTheTargetFrameRateUnlessTheFrameDeltaIsFixed) {
    ManualClock clock;
    Host host(clock);
    host.setTargetFrameRate(50);
    host.runFrame();
    host.runFrame();
    EXPECT_NEAR(clock.now(), 0.04, 1e-9);
    EXPECT_NEAR(host.time().deltaTime, 0.02, 1e-6);
    host.setFixedFrameDelta(0.5);
    host.runFrame();
    EXPECT_NEAR(clock.now(), 0.04, 1e-9) << "fixed frame delta runs as fast as it can";
    // Frame times run 0, 0.02, 0.52: each frame adds its delta to the one before, and the first
    // starts at zero.
    EXPECT_NEAR(host.time().time, 0.52, 1e-9);
    EXPECT_GT(host.time().smoothDeltaTime, 0.02f);
    EXPECT_LT(host.time().smoothDeltaTime, 0.5f);
}

TEST(HostPacing, IdleFramesComeAtTheIdleRateAndAnEventEndsTheWait) {
    ManualClock clock;
    Host host(clock);
    host.setTargetFrameRate(60);
    host.idle = true;
    host.runFrame();
    EXPECT_NEAR(clock.now(), 0.25, 1e-9) << "four frames a second without a wait hook";
    std::vector<double> waits;
    // With a hook set, the host hands it the idle period in place of sleeping, and does not sleep
    // off the rest when it returns early: 0.25 + 0.01 = 0.26.
    host.waitForEvents = [&](double seconds) {
        waits.push_back(seconds);
        clock.advance(0.01);  // an event arrives 10 ms into the wait
    };
    host.runFrame();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(waits[0], 0.25, 1e-9);
    EXPECT_NEAR(clock.now(), 0.26, 1e-9);
    host.idle = false;
    host.runFrame();
    EXPECT_EQ(waits.size(), 1u) << "awake frames sleep to the target rate";
    EXPECT_NEAR(clock.now(), 0.26 + 1.0 / 60, 1e-9);
}

}  // namespace
