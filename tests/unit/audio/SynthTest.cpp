// The synthesizer and mixer on rendered buffers: pitch, silence rules, the limiter, click-free
// volume, sequencer timing and the capture tap.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "input/MusicPatches.h"
#include "input/SequenceGenerator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/SynthController.h"
#include "platform/engine/Scene.h"
#include "unit/audio/RenderedAudio.h"

namespace {
// A plain held sine: easy to reason about in the mixer tests.
SynthPatch probe() {
    SynthPatch p;
    p.wave1 = p.wave2 = Waveform::Sine;
    p.mix2 = 0;
    p.cutoffHz = 18000;
    p.keyTracking = 0;
    p.filterEnvOctaves = 0;
    p.amp = {0.001f, 0.1f, 1.f, 0.05f};
    p.gain = 0.5f;
    return p;
}

// Every scene voice at full volume and fullest sound, the tune running and ten bass hits at once.
struct FullScene {
    AudioEngine engine{48000};
    Scene scene{"music"};
    MusicPatches::Voices v = MusicPatches::build(scene, engine);

    FullScene() {
        v.sequenceGenerator->Generate();
        for (AudioSource* s : {v.mainSequencerAudio, v.secondSequencerAudio, v.sequencerWavesAudio,
                               v.sequencerBaseExpAudio, v.buttonSound})
            s->setVolume(1);
        for (SynthController* c : {v.mainSequencer, v.secondSequencer}) {
            c->setAutomation(0, 1);
            c->setAutomation(1, 1);
        }
    }
    void hitBass() {
        for (int i = 0; i < 10; ++i) v.sequencerBaseExp->noteOn(28, 1, 1);
        v.buttonSound->play();
    }
};
}  // namespace

TEST(Synth, BassKey28HasItsEnergyNear41Hz) {
    AudioEngine engine(48000);
    SynthController bass(engine, MusicPatches::bassVoice());
    AudioSource out(engine, bass);
    bass.noteOn(28, 1, 1);
    const RenderedAudio audio = RenderedAudio::of(engine, 0.8);

    // Past the pitch drop, the strongest frequency between 20 and 400 Hz is the key's 41.2 Hz.
    double bestHz = 0, bestPower = 0;
    for (double hz = 20; hz <= 400; hz += 1) {
        const double p = audio.powerAt(hz, 0.15, 0.8);
        if (p > bestPower) bestPower = p, bestHz = hz;
    }
    EXPECT_NEAR(bestHz, 41.2, 2.0);
    EXPECT_GT(audio.rms(0.1, 0.5), 0.02f);
}

TEST(Synth, ListenerVolumeZeroIsSilentAndOneIsNot) {
    FullScene full;
    full.engine.setListenerVolume(0);
    full.hitBass();
    const RenderedAudio muted = RenderedAudio::of(full.engine, 1.0);
    EXPECT_LT(muted.peak(0.15), 0.01f);  // the 20 ms glide is all but done ...
    EXPECT_EQ(muted.peak(0.4), 0.f);     // ... and then settles at silence

    full.engine.setListenerVolume(1);
    full.hitBass();
    EXPECT_GT(RenderedAudio::of(full.engine, 0.5).peak(0.1), 0.05f);
}

TEST(Synth, MutedSourceContributesNothing) {
    // Two engines play the same note on A; only the first also plays a note on B, whose source is
    // muted. After the glide the two outputs must be identical.
    auto play = [](bool withB) {
        AudioEngine engine(48000);
        SynthController a(engine, probe()), b(engine, probe());
        AudioSource outA(engine, a), outB(engine, b);
        outB.setMute(true);
        a.noteOn(69, 1, 2);
        if (withB) b.noteOn(76, 1, 2);
        return RenderedAudio::of(engine, 0.5);
    };
    const RenderedAudio with = play(true), without = play(false);
    float largest = 0;
    for (int i = with.frameAt(0.4) * 2; i < with.frameAt(0.5) * 2; ++i)
        largest = std::max(largest, std::fabs(with.samples[i] - without.samples[i]));
    EXPECT_LT(largest, 1e-6f);
    EXPECT_GT(with.peak(0.1), 0.1f);
}

TEST(Synth, EveryVoiceAtFullVolumeNeverPassesOne) {
    FullScene full;
    full.hitBass();
    const RenderedAudio audio = RenderedAudio::of(full.engine, 6.0);
    for (float s : audio.samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_LE(audio.peak(), 1.0f);
    EXPECT_GT(audio.peak(), 0.3f);  // the test really drove the mix hard
}

TEST(Synth, VolumeChangesGlideWithoutAClick) {
    AudioEngine engine(48000);
    SynthController voice(engine, probe());
    AudioSource out(engine, voice);
    out.setVolume(0);
    voice.noteOn(81, 1, 5);  // 880 Hz
    RenderedAudio::of(engine, 0.2);
    out.setVolume(1);
    const RenderedAudio after = RenderedAudio::of(engine, 0.2);

    // A held 880 Hz sine at amplitude A moves at most 2 pi 880 A / 48000 per sample; an unsmoothed
    // jump from 0 to full volume would step by up to A at once.
    const float amplitude = after.peak(0.1);
    const float slope = 2 * 3.14159265f * 880 * amplitude / 48000;
    float largestStep = 0;
    for (int i = 1; i < after.frames(); ++i)
        largestStep = std::max(largestStep, std::fabs(after.samples[2 * i] - after.samples[2 * i - 2]));
    EXPECT_GT(amplitude, 0.2f);
    EXPECT_LT(largestStep, 1.2f * slope);
}

TEST(Synth, SequencerStartsEachStepOnTime) {
    // 120 beats per minute, four steps a beat: step 4 begins at 0.5 s and the loop repeats at 2 s.
    AudioEngine engine(48000);
    SynthController voice(engine, probe());
    AudioSource out(engine, voice);
    StepSequencer steps(engine, &voice);
    steps.setTempo(120);
    steps.addNote(69, 4, 5, 1);
    const RenderedAudio audio = RenderedAudio::of(engine, 2.7);

    auto firstSound = [&](double from) {
        for (int i = audio.frameAt(from); i < audio.frames(); ++i)
            if (std::fabs(audio.mono(i)) > 1e-3f) return static_cast<double>(i) / audio.sampleRate;
        return -1.0;
    };
    EXPECT_NEAR(firstSound(0), 0.5, 0.002);
    EXPECT_LT(audio.peak(1.2, 2.4), 1e-4f);  // released after its one step and the short release
    EXPECT_NEAR(firstSound(2.4), 2.5, 0.002);
}

TEST(Synth, CaptureTapSeesEveryMixedBlockUntilCleared) {
    AudioEngine engine(44100);
    SynthController voice(engine, probe());
    AudioSource out(engine, voice);
    voice.noteOn(60, 1, 1);

    std::vector<float> tapped;
    int calls = 0;
    engine.setCaptureTap([&](const float* samples, int frames, int channels, int rate) {
        ++calls;
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(rate, 44100);
        tapped.insert(tapped.end(), samples, samples + static_cast<size_t>(frames) * channels);
    });
    const RenderedAudio heard = RenderedAudio::of(engine, 0.1, 300);
    EXPECT_EQ(tapped, heard.samples);
    EXPECT_EQ(calls, (4410 + 299) / 300);

    engine.clearCaptureTap();
    RenderedAudio::of(engine, 0.05);
    EXPECT_EQ(calls, (4410 + 299) / 300);
}

TEST(Synth, MonoAndWideOutputsFollowTheStereoMix) {
    AudioEngine engine(48000);
    SynthController voice(engine, probe());
    AudioSource out(engine, voice);
    voice.noteOn(69, 1, 1);
    std::vector<float> block(4 * 256, -7.f);
    engine.render(block.data(), 256, 4);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(block[4 * i + 2], 0.f);
        EXPECT_EQ(block[4 * i + 3], 0.f);
    }
    EXPECT_GT(std::fabs(block[4 * 200]), 0.f);
    std::vector<float> mono(256, -7.f);
    engine.render(mono.data(), 256, 1);
    EXPECT_LT(*std::max_element(mono.begin(), mono.end()), 1.f);
    engine.render(nullptr, 256, 2);  // ignored, no crash
    engine.render(mono.data(), 256, 0);
}
