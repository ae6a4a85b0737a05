// The music as the fluid's fixed step drives it, wired as the app's scene does: the scene's
// TouchMusic handed to the simulation, fingers through the touch facility, frames on the manual clock.
#include <gtest/gtest.h>

#include "input/MusicPatches.h"
#include "input/TouchMusic.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/input/TouchInput.h"
#include "unit/simulation/SimHarness.h"

namespace {
struct SimWithMusic : ::testing::Test {
    AudioEngine engine{48000};  // outlives the scene's sources
    SimHarness h{1080, 1920, false};
    TouchInput touch;
    MusicPatches::Voices v;
    TouchMusic* music = nullptr;

    SimWithMusic() {
        AudioEngine::setCurrent(&engine);
        touch.connect(h.host);
        v = MusicPatches::build(*h.sceneRef, engine);
        music = v.touchMusic;
        h.sim->sounds = music;
        h.begin();
    }
    ~SimWithMusic() override { AudioEngine::setCurrent(nullptr); }

    void touchEvent(TouchInput::Phase phase, int id, Vector2 at) {
        touch.handleEvent(TouchInput::scriptedTouch(phase, id, at));
    }
};
}  // namespace

TEST_F(SimWithMusic, FixedStepsFeedTheFingersToTheMusicAndARebuildForgetsThem) {
    ASSERT_NE(music, nullptr);
    h.frame();  // the first fixed step
    EXPECT_TRUE(v.walk->notes().empty()) << "no finger: the tune written at start is cleared";
    EXPECT_EQ(music->timeBetweenTunes2, 5.f);

    touchEvent(TouchInput::Phase::Down, 0, {500, 900});
    h.frame();
    touchEvent(TouchInput::Phase::Move, 0, {540, 900});
    h.frame();
    ASSERT_EQ(music->velocityPerFinger.count(0), 1u);
    EXPECT_GT(music->velocityPerFinger.at(0), 0.f);
    EXPECT_EQ(v.walk->notes().size(), 16u) << "the first move after the pause writes a tune";
    EXPECT_LT(music->timeBetweenTunes2, 0.1f);

    h.frame();  // the finger rests: the tune timer runs on with the fixed steps
    EXPECT_GT(music->timeBetweenTunes2, 0.f);

    h.sim->resChanged();
    EXPECT_TRUE(music->velocityPerFinger.empty());

    touchEvent(TouchInput::Phase::Up, 0, {540, 900});
    for (int i = 0; i < 4; ++i) h.frame();  // the lift, then fixed steps with no finger
    EXPECT_TRUE(v.walk->notes().empty()) << "all fingers lifted: the tune is cleared";
    EXPECT_EQ(music->timeBetweenTunes2, 5.f);
}

TEST_F(SimWithMusic, ATripleTapBurstHitsTheBass) {
    v.sequencerBaseExpAudio->setVolume(0.2f);
    Finger finger;
    finger.index = 0;
    finger.tapCount = 3;
    finger.currentPosition = finger.previousPosition = finger.startPosition = {540, 960};
    h.sim->timeBetweenBigExplosions = 1;
    h.sim->tap(finger);
    EXPECT_EQ(v.sequencerBaseExpAudio->volume(), 1.f);
}
