/*
 * Builds the scene's sound from plain values. The patch functions each fill a fresh patch and
 * share no state; build() moves the patches into controllers, gives each controller an audio
 * source and gives three of the four voices a step sequencer. Notes reach a controller from its
 * sequencer, while the bass has none and waits for direct hits. The order inside build() matters,
 * because later components are handed pointers to earlier ones.
 */
#include "input/MusicPatches.h"

#include <cmath>

#include "input/SequenceGenerator.h"
#include "input/SoundManager.h"
#include "input/TouchMusic.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/SynthController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

// The generator's keys sit low (C1 and up); each voice transposes them into its own register, and
// the pentatonic scale keeps every overlap consonant.

SynthPatch MusicPatches::mainVoice() {
    SynthPatch p;
    p.wave1 = Waveform::Triangle;
    p.wave2 = Waveform::Saw;
    p.mix2 = 0.3f;
    p.detuneCents = 6;
    // The generator's lowest key, 24 by default, becomes 60 here, 36 in the second voice and 48 in
    // the waves, so the three lines start an octave apart.
    p.transpose = 36;
    p.cutoffHz = 1800;
    p.resonance = 0.25f;
    p.keyTracking = 0.4f;
    p.filterEnvOctaves = 1.5f;
    p.amp = {0.004f, 0.35f, 0.35f, 0.45f};
    p.filter = {0.002f, 0.25f, 0.1f, 0.3f};
    p.vibratoCents = 5;
    p.lfoHz = 5.2f;
    p.gain = 0.2f;
    p.polyphony = 4;
    p.pan = -0.2f;
    p.echoSend = 0.35f;
    // Keep this order: the header promises cutoff in slot 0 and resonance in slot 1, and code that
    // addresses slots by number would otherwise move the wrong one.
    p.slots = {{SynthPatch::Target::Cutoff, 400, 6000, 0.45f}, {SynthPatch::Target::Resonance, 0.05f, 0.75f, 0.3f}};
    return p;
}

SynthPatch MusicPatches::secondVoice() {
    SynthPatch p;
    p.wave1 = Waveform::Square;
    p.wave2 = Waveform::Saw;
    p.mix2 = 0.4f;
    p.detuneCents = -8;
    p.transpose = 12;
    p.cutoffHz = 900;
    p.resonance = 0.3f;
    p.keyTracking = 0.5f;
    p.filterEnvOctaves = 2;
    p.amp = {0.003f, 0.18f, 0.2f, 0.2f};
    p.filter = {0.001f, 0.12f, 0.05f, 0.2f};
    p.gain = 0.16f;
    p.polyphony = 4;
    p.pan = 0.3f;
    p.echoSend = 0.2f;
    p.slots = {{SynthPatch::Target::Cutoff, 300, 4000, 0.45f}, {SynthPatch::Target::Resonance, 0.05f, 0.8f, 0.3f}};
    return p;
}

SynthPatch MusicPatches::wavesVoice() {
    SynthPatch p;
    p.wave1 = Waveform::Saw;
    p.wave2 = Waveform::Saw;
    p.mix2 = 0.5f;
    p.detuneCents = 12;
    p.transpose = 24;
    p.cutoffHz = 700;
    p.resonance = 0.15f;
    p.keyTracking = 0.3f;
    p.filterEnvOctaves = 0.6f;
    // One cycle lasts about 7.7 s (1 / 0.13), some 47 sixteenth steps, so the filter drifts across
    // the tune instead of pulsing with its notes.
    p.lfoHz = 0.13f;
    p.lfoOctaves = 0.8f;
    p.vibratoCents = 4;
    p.amp = {0.15f, 0.6f, 0.6f, 1.2f};
    p.filter = {0.3f, 0.8f, 0.5f, 1.0f};
    p.gain = 0.09f;
    p.polyphony = 8;
    p.echoSend = 0.25f;
    return p;
}

SynthPatch MusicPatches::bassVoice() {
    SynthPatch p;
    p.wave1 = Waveform::Sine;
    p.wave2 = Waveform::Sine;
    p.octave2 = 1;
    p.mix2 = 0.15f;
    p.detuneCents = 0;
    p.noiseLevel = 0.04f;
    p.cutoffHz = 300;
    p.resonance = 0.1f;
    p.keyTracking = 0;
    p.filterEnvOctaves = 2.5f;
    p.filter = {0.001f, 0.08f, 0, 0.2f};
    // Twelve semitones are one octave: a hit on note 28 begins near 82 Hz and falls to about 41
    // Hz.
    p.pitchDropSemitones = 12;
    p.pitchDropSeconds = 0.015f;  // a quick drop: the hit stands on its key within 50 ms
    p.amp = {0.002f, 0.9f, 0, 0.5f};
    p.gain = 0.6f;
    p.polyphony = 2;
    return p;
}

std::vector<float> MusicPatches::buttonClick(int sampleRate) {
    // 25 ms: a 2.2 kHz tick with a faint noise edge, faded in over 0.5 ms so it starts clean.
    const int frames = sampleRate / 40;
    // A rate below 40 makes frames 0; the clip then holds one silent sample instead of being
    // empty.
    std::vector<float> clip(static_cast<size_t>(std::max(frames, 1)));
    std::uint32_t noise = 0x9e3779b9u;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The unsigned product wraps modulo 2^32, and the fixed seed makes every call at one rate
        // return the same clip.
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.f - 1.f;
        const float fadeIn = std::min(1.f, t / 0.0005f);
        // At the clip's end, 25 ms, this is exp(-6.25), about 0.002, so the click stops without a
        // noticeable step.
        const float decay = std::exp(-t / 0.004f);
        clip[i] = 0.3f * fadeIn * decay * (std::sin(2 * 3.14159265f * 2200 * t) + 0.15f * white);
    }
    return clip;
}

namespace {
struct Voice {
    GameObject* object;
    SynthController* controller;
    AudioSource* source;
};

// The controller has to exist before the source, which is built on it. The returned pointers own
// nothing.
Voice addVoice(Scene& scene, AudioEngine& engine, const char* name, SynthPatch patch, float volume) {
    GameObject& object = scene.createObject(name);
    auto& controller = object.addComponent<SynthController>(engine, std::move(patch));
    auto& source = object.addComponent<AudioSource>(engine, controller);
    source.setVolume(volume);
    return {&object, &controller, &source};
}

StepSequencer* addSequencer(GameObject& object, AudioEngine& engine, SynthController* target) {
    auto& sequencer = object.addComponent<StepSequencer>(engine, target);
    sequencer.setTempo(MusicPatches::tempo);
    return &sequencer;
}
}  // namespace

MusicPatches::Voices MusicPatches::build(Scene& scene, AudioEngine& engine) {
    Voices v;
    engine.setEcho(3 * 60.f / (tempo * 4), 0.38f, 0.45f);  // repeats on the dotted eighth, in time with the tune
    // SoundManager finds the melody, second line and click objects by these exact names, odd
    // spelling included; renaming one here alone would silently disable its switch or click.
    const Voice main = addVoice(scene, engine, "SequencerMeldoy", mainVoice(), 0.5f);
    const Voice second = addVoice(scene, engine, "SequencerSecond", secondVoice(), 0.5f);
    const Voice waves = addVoice(scene, engine, "SequencerWaves", wavesVoice(), 0.6f);
    const Voice bass = addVoice(scene, engine, "SequencerBaseExp", bassVoice(), 1.f);
    v.mainSequencer = main.controller;
    v.mainSequencerAudio = main.source;
    v.secondSequencer = second.controller;
    v.secondSequencerAudio = second.source;
    v.sequencerWaves = waves.controller;
    v.sequencerWavesAudio = waves.source;
    v.sequencerBaseExp = bass.controller;
    v.sequencerBaseExpAudio = bass.source;

    v.melody = addSequencer(*main.object, engine, main.controller);
    v.second = addSequencer(*second.object, engine, second.controller);
    v.walk = addSequencer(*waves.object, engine, waves.controller);

    GameObject& click = scene.createObject("ButtonSound");
    v.buttonSound = &click.addComponent<AudioSource>(engine, buttonClick(engine.sampleRate()));
    v.buttonSound->setVolume(0.6f);

    GameObject& music = scene.createObject("Music");
    v.sequenceGenerator = &music.addComponent<SequenceGenerator>();
    // The generator's start() writes a tune straight into these three sequencers, so they must be
    // set before it runs.
    v.sequenceGenerator->sequencer = v.walk;
    v.sequenceGenerator->melody = v.melody;
    v.sequenceGenerator->second = v.second;
    v.soundManager = &music.addComponent<SoundManager>();
    // TouchMusic copies v as it stands, so attach it after everything it needs is filled in; in
    // its own copy touchMusic stays null.
    v.touchMusic = &music.addComponent<TouchMusic>(v);
    return v;
}
