/*
 * Mixes all sources into a stereo pair and writes it out interleaved. render() splits a request
 * into chunks, and each chunk runs in short blocks: tracks start notes, instruments synthesise,
 * then sources add their output to the mix and the echo send. That order lets a note reach its
 * instrument before the block is rendered. Echo, listener gain and limiter then run over the whole
 * chunk. Main-thread calls change the same state under the control lock, which is free between
 * chunks.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/DenormalGuard.h"
#include "platform/audio/SequencerTrack.h"
#include "platform/audio/SourceChannel.h"
#include "platform/audio/SynthInstrument.h"

namespace {
AudioEngine* currentEngine = nullptr;

// Takes `item` out of `list`; the caller lets it go once the control lock is released, so the
// audio thread never waits on a free().
template <class T>
std::unique_ptr<T> takeOwned(std::vector<std::unique_ptr<T>>& list, T* item) {
    auto found = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (found == list.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(*found);
    list.erase(found);
    return taken;
}

// Equal-power pan gains, unity at the centre.
void setPan(SourceChannel& source, float pan) {
    // The angle runs from 0 to pi/2. Centre gives pi/4, where sine and cosine are both 0.7071, and
    // the factor 1.4142 makes each gain 1; hard left gives 1.414 and 0.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.25f * 3.14159265f;
    source.panLeft = std::cos(angle) * 1.41421356f;
    source.panRight = std::sin(angle) * 1.41421356f;
}
}  // namespace

AudioEngine::AudioEngine(int sampleRate)
    : rate(std::clamp(sampleRate, 8000, 384000)),
      voiceBuffer(chunkFrames),
      mixLeft(chunkFrames),
      mixRight(chunkFrames),
      sendLeft(chunkFrames),
      sendRight(chunkFrames) {
    setSampleRate(rate);
    setEcho(0.357f, 0.38f, 0.45f);
}

AudioEngine::~AudioEngine() {
    if (currentEngine == this) currentEngine = nullptr;
}

AudioEngine& AudioEngine::current() {
    static AudioEngine silent;  // never rendered: components work, nothing sounds
    return currentEngine ? *currentEngine : silent;
}

void AudioEngine::setCurrent(AudioEngine* engine) { currentEngine = engine; }

void AudioEngine::setSampleRate(int sampleRate) {
    std::lock_guard hold(control);
    rate = std::clamp(sampleRate, 8000, 384000);
    const float r = static_cast<float>(rate);
    listener.setRate(r);
    limiter.setRate(r);
    echo.prepare(r);
    // renderChunk() asks an instrument for at most blockFrames at a time, which is the size
    // prepared here.
    for (auto& i : instruments) i->prepare(r, blockFrames);
    for (auto& s : sources) s->gain.setRate(r);
}

void AudioEngine::setListenerVolume(float volume) {
    std::lock_guard hold(control);
    // Clamping would let NaN through, and it would then spread into the output samples, so a
    // non-finite volume becomes 0.
    listenerTarget = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

// Needs no lock: only the main thread writes this value, and the audio thread just reads it.
float AudioEngine::listenerVolume() const { return listenerTarget; }

void AudioEngine::setOutputOpen(bool isOpen) {
    std::lock_guard hold(control);
    open = isOpen;
}

bool AudioEngine::outputOpen() const {
    std::lock_guard hold(control);
    return open;
}

void AudioEngine::setEcho(float seconds, float feedback, float damping) {
    std::lock_guard hold(control);
    echo.configure(seconds, feedback, damping);
}

void AudioEngine::setCaptureTap(CaptureTap newTap) {
    CaptureTap old;
    {
        // render() holds this lock while the tap runs, so once it is taken here the old tap has
        // finished.
        std::lock_guard hold(tapLock);
        old = std::exchange(tap, std::move(newTap));
    }
    // `old` is destroyed here, outside the lock the audio thread waits on.
}

void AudioEngine::clearCaptureTap() { setCaptureTap(nullptr); }

long long AudioEngine::framesRendered() const {
    std::lock_guard hold(control);
    return clock;
}

SynthInstrument* AudioEngine::addInstrument(SynthPatch patch) {
    auto instrument = std::make_unique<SynthInstrument>(std::move(patch));
    SynthInstrument* raw = instrument.get();
    std::lock_guard hold(control);
    raw->prepare(static_cast<float>(rate), blockFrames);
    instruments.push_back(std::move(instrument));
    return raw;
}

void AudioEngine::removeInstrument(SynthInstrument* instrument) {
    // Declared before the lock guard, so it is destroyed after it: the instrument is freed once
    // the lock is released. removeTrack() and removeSource() rely on the same order.
    std::unique_ptr<SynthInstrument> doomed;
    std::lock_guard hold(control);
    // Tracks and sources keep plain pointers. Clearing them under the same hold as the removal
    // stops the next block from using a freed instrument; the tracks and sources themselves stay
    // listed.
    for (auto& t : tracks)
        if (t->target == instrument) t->target = nullptr;
    for (auto& s : sources)
        if (s->instrument == instrument) s->instrument = nullptr;
    doomed = takeOwned(instruments, instrument);
}

SequencerTrack* AudioEngine::addTrack(SynthInstrument* target) {
    // A new track aligns itself to the shared clock in its first advance(): at 48 kHz and tempo
    // 120 a step is 6000 frames, so one added at frame 7000 starts with step 2, at 12000.
    auto track = std::make_unique<SequencerTrack>();
    track->target = target;
    SequencerTrack* raw = track.get();
    std::lock_guard hold(control);
    tracks.push_back(std::move(track));
    return raw;
}

void AudioEngine::removeTrack(SequencerTrack* track) {
    std::unique_ptr<SequencerTrack> doomed;
    std::lock_guard hold(control);
    doomed = takeOwned(tracks, track);
}

SourceChannel* AudioEngine::addSource(SynthInstrument* instrument, std::vector<float> clip) {
    auto source = std::make_unique<SourceChannel>();
    source->instrument = instrument;
    source->clip = std::move(clip);
    SourceChannel* raw = source.get();
    std::lock_guard hold(control);
    setPan(*raw, instrument ? instrument->patch().pan : 0.f);
    if (instrument) raw->echoSend = instrument->patch().echoSend;
    raw->gain.setRate(static_cast<float>(rate));
    raw->gain.jumpTo(raw->volume);
    sources.push_back(std::move(source));
    return raw;
}

void AudioEngine::removeSource(SourceChannel* source) {
    std::unique_ptr<SourceChannel> doomed;
    std::lock_guard hold(control);
    doomed = takeOwned(sources, source);
}

void AudioEngine::render(float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0) return;
    DenormalGuard guard;
    for (int done = 0; done < frames;) {
        const int n = std::min(chunkFrames, frames - done);
        {
            std::lock_guard hold(control);
            renderChunk(n);
        }
        // Runs without the lock because the mix buffers are touched by the rendering thread alone.
        writeOut(out, done, n, channels);
        done += n;
    }
    std::lock_guard hold(tapLock);
    if (tap) tap(out, frames, channels, rate);
}

void AudioEngine::renderChunk(int frames) {
    std::fill(mixLeft.begin(), mixLeft.begin() + frames, 0.f);
    std::fill(mixRight.begin(), mixRight.begin() + frames, 0.f);
    std::fill(sendLeft.begin(), sendLeft.begin() + frames, 0.f);
    std::fill(sendRight.begin(), sendRight.begin() + frames, 0.f);
    const float r = static_cast<float>(rate);
    // Steps are started without an offset inside the block, so their timing is as fine as a block:
    // one due at frame 6000 starts with the block at 5984.
    for (int offset = 0; offset < frames; offset += blockFrames) {
        const int n = std::min(blockFrames, frames - offset);
        for (auto& t : tracks) t->advance(clock, n, r, open);
        for (auto& i : instruments) i->render(n);
        for (auto& s : sources) mixSource(*s, offset, n);
        clock += n;
    }
    // The first block starts at the volume of that moment: a browser renders nothing until the
    // first gesture, and a glide from the starting volume would let a muted tune blip. A scene's
    // output stays shut until its first fixed step.
    if (!open) {
        listener.jumpTo(0);
    } else {
        if (!listenerStarted) listener.jumpTo(listenerTarget);
        listener.setTarget(listenerTarget);
    }
    // Set even while closed, so opening later glides up from 0 instead of jumping to the target.
    listenerStarted = true;
    for (int i = 0; i < frames; ++i) {
        float left = mixLeft[i], right = mixRight[i];
        echo.process(sendLeft[i], sendRight[i], left, right);
        // The gain comes after the echo, so it scales the repeats too, and before the limiter,
        // which then sees the final level.
        const float g = listener.next();
        left *= g;
        right *= g;
        limiter.process(left, right);
        mixLeft[i] = left;
        mixRight[i] = right;
    }
}

void AudioEngine::mixSource(SourceChannel& s, int offset, int frames) {
    // Several play() calls between two blocks are seen as one change of the count, so they give
    // one restart.
    if (s.playRequests != s.playsSeen) {
        s.playsSeen = s.playRequests;
        s.clipPosition = 0;
        s.clipPlaying = !s.clip.empty();
    }
    if (!open) {
        // Closed: nothing reaches the mix or the echo, and no clip is left playing for the opening.
        s.gain.jumpTo(s.muted ? 0.f : s.volume);
        s.clipPlaying = false;
        return;
    }
    const float* input = s.instrument ? s.instrument->output() : nullptr;
    if (!input && s.clipPlaying) {
        // A clip of 100 samples fills three blocks of 32, then gives 4 samples and 28 zeros, and
        // stops.
        const size_t left = s.clip.size() - s.clipPosition;
        const int n = static_cast<int>(std::min<size_t>(left, frames));
        std::copy_n(s.clip.data() + s.clipPosition, n, voiceBuffer.data());
        std::fill(voiceBuffer.begin() + n, voiceBuffer.begin() + frames, 0.f);
        s.clipPosition += n;
        s.clipPlaying = s.clipPosition < s.clip.size();
        input = voiceBuffer.data();
    }
    s.gain.setTarget(s.muted ? 0.f : s.volume);
    if (!input) {
        for (int i = 0; i < frames; ++i) s.gain.next();  // keep the glide moving
        return;
    }
    const float panLeft = s.panLeft, panRight = s.panRight;
    for (int i = 0; i < frames; ++i) {
        const float v = input[i] * s.gain.next();
        const int k = offset + i;
        mixLeft[k] += v * panLeft;
        mixRight[k] += v * panRight;
        // The send is taken after gain and pan, so a mute stops new sound entering the echo while
        // repeats already in it continue.
        sendLeft[k] += v * panLeft * s.echoSend;
        sendRight[k] += v * panRight * s.echoSend;
    }
}

void AudioEngine::writeOut(float* out, int offset, int frames, int channels) const {
    float* frame = out + static_cast<size_t>(offset) * channels;
    for (int i = 0; i < frames; ++i, frame += channels) {
        if (channels == 1) {
            // Averaging keeps a centred sound at its level: 0.4 on both sides gives 0.4, not 0.8.
            frame[0] = 0.5f * (mixLeft[i] + mixRight[i]);
            continue;
        }
        frame[0] = mixLeft[i];
        frame[1] = mixRight[i];
        for (int c = 2; c < channels; ++c) frame[c] = 0;
    }
}
