/*
 * Feeds argument lists to HostOptions::parse() and checks the two things it returns: the options
 * and an error text. An empty error means the arguments were accepted. Bad input is reported
 * through that text, which must name the option at fault, so the tests look for fragments and
 * leave the rest of the wording free.
 */
#include <gtest/gtest.h>

#include "platform/engine/HostOptions.h"

TEST(HostOptions, ParsesEveryOption) {
    auto r = HostOptions::parse({"--size", "540x1170", "--headless", "--frames", "3", "--fixed-dt", "0.0166",
                                 "--seed", "7", "--data-dir", "D", "--gallery-dir", "G", "--script", "s.jsonl",
                                 "--screenshot", "out.png", "--fullscreen", "--preset-link", "https://vortelle.app/play/#look=e30"});
    // Stops the test on an error, because the values below are dereferenced and may be unset then.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.width, 540);
    EXPECT_EQ(*r.options.height, 1170);
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_EQ(*r.options.frames, 3);
    EXPECT_DOUBLE_EQ(*r.options.fixedDt, 0.0166);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "D");
    EXPECT_EQ(r.options.galleryDir, "G");
    EXPECT_EQ(r.options.scriptFile, "s.jsonl");
    EXPECT_EQ(r.options.screenshotFile, "out.png");
    EXPECT_EQ(r.options.presetLink, "https://vortelle.app/play/#look=e30");
}

TEST(HostOptions, ASizeOutOfRangeSaysSoAndGivesTheRange) {
    // One side out of range is enough, as in 1400x20. The long number does not fit an integer
    // type, yet it must be reported as out of range too, not as malformed.
    for (const char* size : {"100000x100000", "1400x20", "0x10", "99999999999999999999x500"}) {
        auto r = HostOptions::parse({"--size", size});
        EXPECT_NE(r.error.find(std::string("--size ") + size + " is out of range"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("200 to 16384 pixels"), std::string::npos) << r.error;
    }
    // Both ends of the range are allowed.
    EXPECT_EQ(HostOptions::parse({"--size", "200x16384"}).error, "");
    EXPECT_NE(HostOptions::parse({"--size", "12x"}).error.find("needs WxH"), std::string::npos);
}

TEST(HostOptions, BadOptionsGiveOneLineNamingTheOption) {
    // The second field is the text the error must contain.
    struct Case { std::vector<std::string> args; std::string names; };
    // Covers an unknown option, a missing value, an empty one, and values of the wrong form or
    // sign.
    for (const auto& c : std::vector<Case>{{{"--bogus"}, "--bogus"},
                                           {{"--size", "540"}, "--size"},
                                           {{"--size", "0x10"}, "--size"},
                                           {{"--frames"}, "--frames"},
                                           {{"--frames", "-1"}, "--frames"},
                                           {{"--fixed-dt", "abc"}, "--fixed-dt"},
                                           {{"--seed", "1.5"}, "--seed"},
                                           {{"--data-dir"}, "--data-dir"},
                                           {{"--preset-link"}, "--preset-link"},
                                           {{"--preset-link", ""}, "--preset-link"}}) {
        auto r = HostOptions::parse(c.args);
        EXPECT_NE(r.error.find(c.names), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
