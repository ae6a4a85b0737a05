// The scene's music: the patches of the four voices, the button click, the tempo, and build(),
// which puts the voices, their audio sources, the three step sequencers, the SequenceGenerator, the
// SoundManager and the finger-driven TouchMusic on named objects of a scene. The app's scene wiring
// calls build() once and hands the TouchMusic to NavierStokesSim. Main thread only.
#pragma once
#include <vector>

#include "platform/audio/SynthPatch.h"

class AudioEngine;
class AudioSource;
class Scene;
class SequenceGenerator;
class SoundManager;
class StepSequencer;
class SynthController;
class TouchMusic;

class MusicPatches {
public:
    // Beats per minute of every sequencer; steps are sixteenths (about 0.16 s each).
    static constexpr float tempo = 92;

    // The melody's voice: a soft triangle-and-saw lead. Slot 0: cutoff, slot 1: resonance.
    static SynthPatch mainVoice();
    // The second line: a short, round square pluck. Slot 0: cutoff, slot 1: resonance.
    static SynthPatch secondVoice();
    // The walk as a soft moving pad: slow detuned saws under a drifting filter.
    static SynthPatch wavesVoice();
    // The tap burst's hit: a sine that drops onto its key (note 28, about 41 Hz).
    static SynthPatch bassVoice();
    // A short click, mono samples at `sampleRate`.
    static std::vector<float> buttonClick(int sampleRate);

    // What build() made; every pointer stays valid while its scene object lives.
    struct Voices {
        SynthController* mainSequencer = nullptr;    // on "SequencerMeldoy"
        SynthController* secondSequencer = nullptr;  // on "SequencerSecond"
        SynthController* sequencerWaves = nullptr;   // on "SequencerWaves"
        SynthController* sequencerBaseExp = nullptr; // on "SequencerBaseExp"
        AudioSource* mainSequencerAudio = nullptr;
        AudioSource* secondSequencerAudio = nullptr;
        AudioSource* sequencerWavesAudio = nullptr;
        AudioSource* sequencerBaseExpAudio = nullptr;
        AudioSource* buttonSound = nullptr;          // on "ButtonSound"
        StepSequencer* walk = nullptr;               // plays into sequencerWaves
        StepSequencer* melody = nullptr;             // plays into mainSequencer
        StepSequencer* second = nullptr;             // plays into secondSequencer
        SequenceGenerator* sequenceGenerator = nullptr;  // on "Music", wired to the three sequencers
        SoundManager* soundManager = nullptr;            // on "Music"
        TouchMusic* touchMusic = nullptr;                // on "Music": what the fingers make of the voices
    };
    static Voices build(Scene& scene, AudioEngine& engine);
};
