// The main-thread handles: sources, controllers and sequencers keep their values in range and
// their edits reach the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "input/MusicPatches.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/SynthController.h"
#include "unit/audio/RenderedAudio.h"

TEST(AudioSource, VolumeStoresTheNearestValueInRange) {
    AudioEngine engine;
    AudioSource source(engine, std::vector<float>{});
    const struct {
        float set, stored;
    } cases[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        source.setVolume(c.set);
        EXPECT_EQ(source.volume(), c.stored) << c.set;
    }
}

TEST(AudioSource, PlayStartsTheClipFromItsStart) {
    AudioEngine engine(48000);
    AudioSource click(engine, MusicPatches::buttonClick(48000));
    EXPECT_EQ(RenderedAudio::of(engine, 0.05).peak(), 0.f);  // nothing before play()

    click.play();
    const RenderedAudio first = RenderedAudio::of(engine, 0.1);
    EXPECT_GT(first.peak(0, 0.01), 0.05f);
    EXPECT_EQ(first.peak(0.03), 0.f);  // the clip has ended

    click.play();
    click.play();  // a restart, not two overlapping clicks
    const RenderedAudio again = RenderedAudio::of(engine, 0.1);
    EXPECT_NEAR(again.peak(0, 0.01), first.peak(0, 0.01), 1e-6f);
}

TEST(SynthController, AutomationSlotsBeyondThePatchAreIgnored) {
    AudioEngine engine;
    SynthController voice(engine, MusicPatches::mainVoice());  // two slots
    ASSERT_EQ(voice.slotCount(), 2);
    const struct {
        int slot;
        float set, read;
    } cases[] = {{0, 0.25f, 0.25f}, {1, 1.5f, 1.f}, {1, -2.f, 0.f}, {2, 0.7f, 0.f}, {15, 0.7f, 0.f}, {-1, 0.7f, 0.f}};
    for (const auto& c : cases) {
        voice.setAutomation(c.slot, c.set);
        EXPECT_EQ(voice.automation(c.slot), c.read) << c.slot << " " << c.set;
    }
}

TEST(SynthController, CutoffSlotDarkensTheVoice) {
    // Slot 0 drives the cutoff: the same note is much duller with the slot at 0 than at 1.
    auto highShare = [](float cutoffControl) {
        AudioEngine engine(48000);
        SynthController voice(engine, MusicPatches::mainVoice());
        AudioSource out(engine, voice);
        voice.setAutomation(0, cutoffControl);
        RenderedAudio::of(engine, 0.3);  // let the slot glide settle
        voice.noteOn(33, 1, 1);          // A4 after the lead's transpose
        const RenderedAudio a = RenderedAudio::of(engine, 0.4);
        return a.powerAt(440 * 8, 0.05, 0.4) / a.powerAt(440, 0.05, 0.4);
    };
    EXPECT_GT(highShare(1), 100 * highShare(0));
}

TEST(StepSequencer, EditsKeepIdsAndBounds) {
    AudioEngine engine;
    StepSequencer steps(engine, nullptr);
    EXPECT_EQ(steps.length(), 16);

    const StepNote a = steps.addNote(40, 0, 1, 1);
    const StepNote b = steps.addNote(200, 3, 4, 2.f);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(b.key, 127);
    EXPECT_EQ(b.velocity, 1.f);
    EXPECT_TRUE(steps.changeNoteEnd(a, 17));
    EXPECT_EQ(steps.notes()[0].end, 17);
    EXPECT_FALSE(steps.changeNoteEnd(StepNote{}, 3));  // id -1: never added

    steps.clear();
    EXPECT_TRUE(steps.notes().empty());
    EXPECT_FALSE(steps.changeNoteEnd(a, 5));  // gone with the clear

    for (int i = 0; i < 64; ++i) EXPECT_GE(steps.addNote(40, i % 16, i % 16 + 1, 1).id, 0);
    EXPECT_EQ(steps.addNote(40, 0, 1, 1).id, -1);  // full
    EXPECT_EQ(steps.notes().size(), 64u);

    steps.setLength(0);
    EXPECT_EQ(steps.length(), 1);
    steps.setTempo(std::numeric_limits<float>::infinity());
    EXPECT_EQ(steps.tempo(), 120.f);
}

TEST(StepSequencer, NoteHeldPastTheLoopStopsAtTheLoopEnd) {
    // A note from step 15 to 17 in a 16-step loop sounds to the loop's end, not into the next loop.
    AudioEngine engine(48000);
    SynthController voice(engine, [] {
        SynthPatch p;
        p.wave1 = p.wave2 = Waveform::Sine;
        p.amp = {0.001f, 0.1f, 1.f, 0.01f};
        return p;
    }());
    AudioSource out(engine, voice);
    StepSequencer steps(engine, &voice);
    steps.setTempo(120);  // 0.125 s steps, a 2 s loop
    StepNote n = steps.addNote(69, 15, 16, 1);
    steps.changeNoteEnd(n, 17);
    const RenderedAudio audio = RenderedAudio::of(engine, 2.3);
    EXPECT_GT(audio.rms(1.9, 1.98), 0.01f);
    EXPECT_LT(audio.peak(2.08, 2.3), 1e-4f);
}

TEST(AudioEngine, RemovingAVoiceLeavesItsSourceAndSequencerSilent) {
    AudioEngine engine(48000);
    auto voice = std::make_unique<SynthController>(engine, MusicPatches::mainVoice());
    AudioSource out(engine, *voice);
    StepSequencer steps(engine, voice.get());
    steps.addNote(30, 0, 16, 1);
    voice->noteOn(30, 1, 1);
    voice.reset();
    const RenderedAudio audio = RenderedAudio::of(engine, 0.5);
    EXPECT_EQ(audio.peak(), 0.f);
}
