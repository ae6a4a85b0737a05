// The elapsed time the recording indicator shows, and the date-and-time name of a video.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "media/Recorder.h"
#include "media/RecordingIndicator.h"
#include "platform/sys/LocalDateTime.h"

// Checks two conversions that need no scene: seconds to the indicator's text, and a moment to a
// video's file name. Hours appear only once they are reached, so 3599.5 gives 59:59 and 3723 gives
// 1:02:03.
TEST(RecordingIndicator, CountsWholeSecondsAsACameraDoes) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},       {0.99, "0:00"},       {7.2, "0:07"},         {59.999, "0:59"}, {60, "1:00"},
        {754, "12:34"},    {3599.5, "59:59"},    {3723, "1:02:03"},     {-3, "0:00"},     {NAN, "0:00"},
        {1e300, "277777:46:40"},
    };
    // Fractions are cut, negatives and NAN count as zero, and 1e300 stops at 1000000000 seconds,
    // which is 277777:46:40.
    for (const auto& [seconds, text] : cases) EXPECT_EQ(RecordingIndicator::elapsedText(seconds), text) << seconds;
}

TEST(RecorderNames, AVideoIsNamedByTheLocalDateAndTimeItBegan) {
    const auto when = *LocalDateTime::parse("2026-05-17 14:03:09");
    EXPECT_EQ(Recorder::videoName(when), "Vortelle 2026-05-17 14-03-09.mp4");
    // The current time is unpredictable, so only the name's shape is checked.
    EXPECT_TRUE(std::regex_match(Recorder::videoName(LocalDateTime::nowSeconds()),
                                 std::regex("Vortelle [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\\.mp4")));
}
