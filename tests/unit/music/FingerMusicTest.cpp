// The finger rules of the music: volumes per finger index and speed, the automation a finger
// moves, new tunes after the pause, the per-step rule for the finger count, and the click.
#include <gtest/gtest.h>

#include "input/FingerMusic.h"
#include "input/MusicPatches.h"
#include "input/SequenceGenerator.h"
#include "input/SoundManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/SynthController.h"
#include "platform/engine/Scene.h"
#include "platform/sys/Log.h"
#include "support/ManualHost.h"
#include "unit/audio/RenderedAudio.h"

namespace {
struct Music {
    AudioEngine engine{48000};
    Scene scene{"main"};
    MusicPatches::Voices v = MusicPatches::build(scene, engine);
    std::map<int, float> speeds;
    float timer = 0;
    FingerMusic music{v, speeds, timer};

    void setVolumes(float volume) {
        for (AudioSource* s : {v.mainSequencerAudio, v.secondSequencerAudio, v.sequencerWavesAudio}) s->setVolume(volume);
    }
    // A finger at (250, 1500) that moved `distance` pixels to the right since the last step.
    void move(int index, float distance, float scaling = 1, float dt = 0.02f, Vector2 size = {1000, 2000}) {
        music.adjustSoundsPerFinger(index, {250, 1500}, {distance, 0}, scaling, size, dt);
    }
};
}  // namespace

TEST(FingerMusic, VolumesFollowIndexAndSpeed) {
    const float dt = 0.1f;
    const struct {
        int index;
        float speed, waves, main, second;  // volume changes from 0.5
    } cases[] = {
        {0, 0, -0.05f, -0.1f, 0},     {-1, 0, -0.05f, -0.1f, 0},  {1, 0, -0.05f, 0, -0.1f},
        {-2, 0, -0.05f, 0, -0.1f},    {5, 0, -0.05f, 0, 0},        {0, 2, 0.3f, -0.1f, 0.1f},
        {-1, 2, 0.3f, -0.1f, 0.1f},   {1, 2, 0.3f, 0.1f, -0.1f},   {-2, 2, 0.3f, 0.1f, -0.1f},
        {7, 2, 0.3f, 0.1f, 0.1f},     {0, 4, 0.3f, 0.1f, 0.1f},    {1, 4, 0.3f, 0.1f, 0.1f},
        {-3, 1, 0, 0, 0},  // exactly 1: neither below 1 nor above 1
    };
    for (const auto& c : cases) {
        Music m;
        m.setVolumes(0.5f);
        m.move(c.index, c.speed, 1, dt);
        const std::string at = "index " + std::to_string(c.index) + " speed " + std::to_string(c.speed);
        EXPECT_NEAR(m.v.sequencerWavesAudio->volume(), 0.5f + c.waves, 1e-5f) << at;
        EXPECT_NEAR(m.v.mainSequencerAudio->volume(), 0.5f + c.main, 1e-5f) << at;
        EXPECT_NEAR(m.v.secondSequencerAudio->volume(), 0.5f + c.second, 1e-5f) << at;
        EXPECT_FLOAT_EQ(m.speeds.at(c.index), c.speed) << at;
    }
}

TEST(FingerMusic, SpeedIsScaledAndAutomationFollowsTheOwningFinger) {
    const struct {
        int index;
        bool movesMain, movesSecond;
    } cases[] = {{0, true, false}, {-1, true, false}, {1, false, true}, {-2, false, true}, {2, false, false}, {-3, false, false}};
    for (const auto& c : cases) {
        Music m;
        m.v.mainSequencer->setAutomation(0, 0.9f);
        m.v.secondSequencer->setAutomation(0, 0.9f);
        m.move(c.index, 2, 1.5f);
        EXPECT_FLOAT_EQ(m.speeds.at(c.index), 3.f);
        EXPECT_FLOAT_EQ(m.v.mainSequencer->automation(0), c.movesMain ? 0.25f : 0.9f) << c.index;
        EXPECT_FLOAT_EQ(m.v.secondSequencer->automation(0), c.movesSecond ? 0.25f : 0.9f) << c.index;
        if (c.movesMain) {
            EXPECT_FLOAT_EQ(m.v.mainSequencer->automation(1), 0.75f);
        }
        if (c.movesSecond) {
            EXPECT_FLOAT_EQ(m.v.secondSequencer->automation(1), 0.75f);
        }
    }
    Music m;  // a zero-sized screen moves nothing
    m.v.mainSequencer->setAutomation(0, 0.9f);
    m.move(0, 2, 1, 0.02f, {0, 0});
    EXPECT_FLOAT_EQ(m.v.mainSequencer->automation(0), 0.9f);
}

TEST(FingerMusic, RestingFingersLowerTheirVoicesToTheFloors) {
    Music m;
    m.setVolumes(0.5f);
    for (int i = 0; i < 200; ++i) {
        m.move(0, 0);
        m.move(1, 0);
    }
    EXPECT_NEAR(m.v.sequencerWavesAudio->volume(), 0.1f, 0.011f);
    EXPECT_NEAR(m.v.mainSequencerAudio->volume(), 0.1f, 0.021f);
    EXPECT_EQ(m.v.secondSequencerAudio->volume(), 0.f);
}

TEST(FingerMusic, MovingAfterThePauseGeneratesANewTune) {
    Music m;
    m.timer = 5.5f;
    m.move(0, 0);  // resting: no tune
    EXPECT_FLOAT_EQ(m.timer, 5.5f);
    EXPECT_TRUE(m.v.walk->notes().empty());

    m.move(9, 0.5f);  // any index will do
    EXPECT_EQ(m.timer, 0.f);
    EXPECT_EQ(m.v.walk->notes().size(), 16u);

    m.timer = 5;  // not above 5 yet
    m.v.walk->clear();
    m.move(0, 2);
    EXPECT_TRUE(m.v.walk->notes().empty());
}

TEST(FingerMusic, StepRuleForTheFingerCount) {
    const struct {
        int count;
        bool tuneKept, secondKept;
        float timer;
    } cases[] = {{0, false, false, 5}, {1, true, false, 2}, {2, true, true, 2}, {3, true, true, 2}};
    for (const auto& c : cases) {
        Music m;
        m.v.sequenceGenerator->Generate();
        m.timer = 2;
        m.music.adjustSounds(c.count);
        EXPECT_EQ(!m.v.walk->notes().empty(), c.tuneKept) << c.count;
        EXPECT_EQ(!m.v.melody->notes().empty(), c.tuneKept) << c.count;
        EXPECT_EQ(!m.v.second->notes().empty(), c.secondKept) << c.count;
        EXPECT_EQ(m.timer, c.timer) << c.count;
    }
}

TEST(FingerMusic, ClearingAnUnwiredSequencerLogsAndGoesOn) {
    Music m;
    m.v.sequenceGenerator->Generate();
    m.v.sequenceGenerator->melody = nullptr;
    Log::Capture log;
    m.music.adjustSounds(0);
    EXPECT_TRUE(log.contains("Clearing the sequencer failed"));
    EXPECT_TRUE(m.v.walk->notes().empty());
    EXPECT_EQ(m.timer, 5.f);
}

TEST(FingerMusic, BassHitAndButtonClickAreHeard) {
    Music m;
    m.v.sequencerBaseExpAudio->setVolume(0.2f);
    m.music.playBassHit();
    EXPECT_EQ(m.v.sequencerBaseExpAudio->volume(), 1.f);
    EXPECT_GT(RenderedAudio::of(m.engine, 0.3).rms(0.02, 0.3), 0.02f);


    Music quiet;
    EXPECT_EQ(RenderedAudio::of(quiet.engine, 0.05).peak(), 0.f);
    quiet.v.soundManager->clickButton();
    EXPECT_GT(RenderedAudio::of(quiet.engine, 0.02).peak(), 0.05f);
}

TEST(FingerMusic, BuiltSceneNamesTheObjectsTheMenuMutes) {
    Music m;
    for (const char* name : {"SequencerMeldoy", "SequencerSecond", "ButtonSound"})
        ASSERT_NE(m.scene.find(name), nullptr) << name;
    EXPECT_EQ(m.scene.find("SequencerMeldoy")->getComponent<AudioSource>(), m.v.mainSequencerAudio);
    EXPECT_EQ(m.scene.find("SequencerSecond")->getComponent<AudioSource>(), m.v.secondSequencerAudio);
}

// The scene's sound stays shut from its start until a fixed step has run: the tune the generator
// writes at start is cleared by that step when no finger is down, so whatever the audio thread
// renders before it (a slow first frame) must be silence, and the stored Music switch, applied at
// start, must hold from the first sample the listener hears.
TEST(SoundManager, NothingSoundsBeforeTheScenesFirstFixedStep) {
    for (bool musicOn : {true, false}) {
        AudioEngine engine{48000};  // outlives the scene's sources
        AudioEngine::setCurrent(&engine);
        ManualHost app("Main", std::nullopt);  // paced by the clock below
        MusicPatches::build(app.scene, engine);
        app.scene.activate();

        app.clock.advance(0.01);  // the first frame: every start, no fixed step yet
        app.frames(1);
        if (!musicOn) SoundManager::setMusicEnabled(false);  // as the menu's start does
        EXPECT_EQ(RenderedAudio::of(engine, 0.5).peak(), 0.f) << "the tune written at start is not heard";

        // No finger rule in this scene clears the tune, so it plays once the step has run.
        app.clock.advance(0.02);
        app.frames(1);
        const float peak = RenderedAudio::of(engine, 1.0).peak();
        if (musicOn) EXPECT_GT(peak, 0.01f);
        else EXPECT_EQ(peak, 0.f) << "music off: silent from the first sample";
        AudioEngine::setCurrent(nullptr);
    }
}
