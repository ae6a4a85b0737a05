// Audio callback cost: renders the scene's music with every voice playing and every sequencer
// running, in the device's 512-frame blocks at 48 kHz, and prints the CPU time spent as a share of
// the real time the blocks last (target: under 5 % of one core).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "input/MusicPatches.h"
#include "input/SequenceGenerator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/SynthController.h"
#include "platform/engine/Scene.h"

int main() {
    constexpr int rate = 48000, block = 512, seconds = 20;
    AudioEngine engine(rate);
    Scene scene("bench");
    MusicPatches::Voices v = MusicPatches::build(scene, engine);
    v.sequenceGenerator->Generate();
    for (AudioSource* s : {v.mainSequencerAudio, v.secondSequencerAudio, v.sequencerWavesAudio, v.sequencerBaseExpAudio})
        s->setVolume(1);

    std::vector<float> out(block * 2);
    const int blocks = seconds * rate / block;
    std::vector<double> perBlock;
    perBlock.reserve(blocks);
    double total = 0;
    for (int b = 0; b < blocks; ++b) {
        if (b % 100 == 0) {  // keep the bass hitting and the automation moving, as fingers would
            for (int i = 0; i < 10; ++i) v.sequencerBaseExp->noteOn(28, 1, 1);
            v.mainSequencer->setAutomation(0, (b % 700) / 700.f);
            v.secondSequencer->setAutomation(1, (b % 300) / 300.f);
        }
        const auto start = std::chrono::steady_clock::now();
        engine.render(out.data(), block, 2);
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        perBlock.push_back(spent);
        total += spent;
    }
    std::sort(perBlock.begin(), perBlock.end());
    const double blockSeconds = static_cast<double>(block) / rate;
    std::printf("audio callback: %d blocks of %d frames at %d Hz, 4 voices, 3 sequencers, echo and limiter\n", blocks,
                block, rate);
    std::printf("  CPU share of real time: %.2f %% of one core (target < 5 %%)\n", 100.0 * total / (blocks * blockSeconds));
    std::printf("  per block: median %.1f us, 99th percentile %.1f us, worst %.1f us (block lasts %.0f us)\n",
                1e6 * perBlock[blocks / 2], 1e6 * perBlock[blocks * 99 / 100], 1e6 * perBlock.back(), 1e6 * blockSeconds);
    return 0;
}
