// The tune generator: the walk's reflections, the keys of walk positions, and the shape of what
// Generate writes into the three sequencers.
#include <gtest/gtest.h>

#include <set>

#include "input/SequenceGenerator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/StepSequencer.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

namespace {
struct Wired {
    AudioEngine engine;
    StepSequencer walk{engine, nullptr}, melody{engine, nullptr}, second{engine, nullptr};
    SequenceGenerator generator;
    Wired() {
        generator.sequencer = &walk;
        generator.melody = &melody;
        generator.second = &second;
    }
};

// Notes of a line must tile the loop: the first at step 0, each starting where the last ended.
void expectTiled(const std::vector<StepNote>& notes, int length) {
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().start, 0);
    for (size_t i = 1; i < notes.size(); ++i) EXPECT_EQ(notes[i].start, notes[i - 1].end);
    for (const StepNote& n : notes) EXPECT_LT(n.start, length);
    EXPECT_TRUE(notes.back().end == length || notes.back().end == length + 1) << notes.back().end;
}
}  // namespace

TEST(SequenceGenerator, ReflectionsKeepTheWalkInRange) {
    const struct {
        int next, max, expected;
    } cases[] = {
        {11, 10, 9},  // 9 stepping +2
        {-2, 10, 2},  // 1 stepping -3
        {10, 10, 10},  // the top itself is reachable
        {0, 10, 0},
        {-3, 3, 3},
        {5, 3, 1},
        {-3, 1, 1},   // too small a range for one reflection: still lands inside
        {3, 1, 1},
        {-2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SequenceGenerator::reflectIntoRange(c.next, c.max), c.expected) << c.next << " in 0.." << c.max;
}

TEST(SequenceGenerator, RandomWalkNeverLeavesZeroToMax) {
    SequenceGenerator g;
    Random::seed(7);
    for (int max : {1, 2, 3, 4, 10, 15}) {
        std::set<int> seen;
        int cur = 0;
        for (int i = 0; i < 20000; ++i) {
            cur = g.GetNextNote(cur, max);
            ASSERT_GE(cur, 0);
            ASSERT_LE(cur, max);
            seen.insert(cur);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), max + 1) << "every position of 0.." << max << " is visited";
    }
}

TEST(SequenceGenerator, KeysOfWalkPositions) {
    SequenceGenerator g;  // scale 0 2 4 7 9, minNote 24, two octaves
    const struct {
        int position, key;
    } cases[] = {{0, 24}, {4, 33}, {5, 36}, {7, 40}, {10, 48}, {-1, 21}};
    for (const auto& c : cases) EXPECT_EQ(g.GetKeyFromRandomWalk(c.position), c.key) << c.position;

    g.scale.clear();
    EXPECT_EQ(g.GetKeyFromRandomWalk(3), 24);  // no scale: the lowest note, not a division by zero
}

TEST(SequenceGenerator, GenerateWritesWalkMelodyAndSecondLine) {
    Wired w;
    std::set<int> scaleKeys;
    for (int p = 0; p <= 10; ++p) scaleKeys.insert(w.generator.GetKeyFromRandomWalk(p));

    bool sawSkipAtLastStep = false;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Random::seed(seed);
        w.generator.Generate();

        const auto& walk = w.walk.notes();
        ASSERT_EQ(walk.size(), 16u);
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(walk[s].start, s);
            EXPECT_EQ(walk[s].end, s + 1);
            EXPECT_EQ(walk[s].velocity, 1.f);
        }
        expectTiled(w.melody.notes(), 16);
        expectTiled(w.second.notes(), 16);
        for (const auto* line : {&walk, &w.melody.notes(), &w.second.notes()})
            for (const StepNote& n : *line) EXPECT_TRUE(scaleKeys.count(n.key)) << n.key;

        // A skip at step 15 holds the last note to 17, one step past the loop.
        const StepNote& last = w.melody.notes().back();
        if (last.start < 15 && last.end == 17) sawSkipAtLastStep = true;
    }
    EXPECT_TRUE(sawSkipAtLastStep);
}

TEST(SequenceGenerator, SecondLineRunsOverTheMelodysLength) {
    Wired w;
    w.melody.setLength(8);
    w.second.setLength(32);
    Random::seed(3);
    w.generator.Generate();
    expectTiled(w.melody.notes(), 8);
    expectTiled(w.second.notes(), 8);
}

TEST(SequenceGenerator, StartWritesTheFirstTuneAndUnwiredOneOnlyLogs) {
    Wired w;
    w.generator.start();
    EXPECT_EQ(w.walk.notes().size(), 16u);

    SequenceGenerator loose;
    Log::Capture log;
    loose.start();
    EXPECT_TRUE(log.contains("The sequence generator has no sequencers"));
}
