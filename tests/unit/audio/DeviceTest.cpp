// The SDL device through SDL's real audio path: the disk driver writes what the engine renders
// to a file; an unknown driver leaves the app silent with one log line.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "input/MusicPatches.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "input/SequenceGenerator.h"
#include "platform/audio/SynthController.h"
#include "platform/engine/Scene.h"
#include "platform/sys/Log.h"

TEST(AudioDevice, DiskDriverWritesTheRenderedSound) {
    const auto file = std::filesystem::temp_directory_path() / ("vortelle-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioEngine engine(22050);  // the device's granted rate must replace this
    Scene scene("music");
    MusicPatches::Voices v = MusicPatches::build(scene, engine);
    std::atomic<int> tapped{0};
    engine.setCaptureTap([&](const float*, int frames, int, int) { tapped += frames; });
    {
        AudioDevice device(engine);
        ASSERT_TRUE(device.isOpen());
        EXPECT_EQ(engine.sampleRate(), device.sampleRate());
        EXPECT_EQ(device.channels(), 2);
        // The main thread keeps editing while the audio thread plays, as fingers would.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
            v.sequenceGenerator->Generate();
            v.sequencerWavesAudio->setVolume((i % 10) / 10.f);
            v.mainSequencer->setAutomation(0, (i % 7) / 7.f);
            v.sequencerBaseExp->noteOn(28, 1, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    engine.clearCaptureTap();
    EXPECT_GT(tapped.load(), 0);

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples((std::filesystem::file_size(file)) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    std::filesystem::remove(file);
    ASSERT_GT(samples.size(), 2000u);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.01f);
    EXPECT_LE(peak, 1.f);
}

// Following the engine's clock, the device renders up to the engine's time and no further, however
// long the main thread takes over its frame: the sample count is the engine's time.
TEST(AudioDevice, FollowingTheEngineClockItRendersExactlyUpToTheEnginesTime) {
    const auto file = std::filesystem::temp_directory_path() / ("vortelle-lockstep-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // the driver would run flat out on its own
    AudioEngine engine;
    {
        AudioDevice device(engine, true);
        ASSERT_TRUE(device.isOpen());
        const long long block = 512;  // the frames of one callback
        for (double t : {0.0, 0.25, 0.26, 1.0}) {
            device.catchUp(t);
            const long long due = static_cast<long long>(std::ceil(t * device.sampleRate()));
            EXPECT_GE(engine.framesRendered(), due) << t;
            // A slow frame: the audio thread gets every chance to run ahead, and must not.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_LT(engine.framesRendered(), due + block) << t;
        }
    }
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(file);
}

TEST(AudioDevice, NoDeviceLogsOneLineAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::Capture log;
    AudioEngine engine;
    {
        AudioDevice device(engine);
        EXPECT_FALSE(device.isOpen());
        EXPECT_EQ(device.sampleRate(), 0);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("No audio device, running silent"));
    EXPECT_EQ(engine.sampleRate(), 48000);
}
