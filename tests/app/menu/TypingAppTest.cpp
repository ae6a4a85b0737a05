// Typing a preset name as a user does, through SDL's key and text events, at ten frames a second:
// a tap on the field, keys pressed and released within one frame (as a phone's keyboard sends
// Backspace), Enter to save.
#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "support/StoredSettings.h"
#include "../Picture.h"

namespace {
std::vector<std::string> presetNames(const AppSandbox& box) {
    auto doc = StoredSettings::read(box);
    std::vector<std::string> names;
    for (const auto& entry : doc["Presets"]["Choose ..."]["all"]) names.push_back(entry["name"].get<std::string>());
    return names;
}

AppRun typeInto(const AppSandbox& box, const std::string& lines) {
    // One event a frame at most would hide the fault: several share a frame here.
    std::string script = "{\"t\": 0.2, \"key\": \"Escape\"}\n"
                         "{\"t\": 0.5, \"tap\": [\"Presets\", \"Save as ...\"]}\n" +
                         lines + "{\"t\": 2.0, \"quit\": true}\n";
    box.writeText("type.jsonl", script);
    return box.run({"--headless", "--size", "390x844", "--fixed-dt", "0.1", "--script", box.path("type.jsonl").string()});
}

// Pixels of the field's warning colour (the count it shows at its limit).
long warningPixels(const Picture& p) {
    return p.region().count([](auto px) { return px[0] > 200 && px[1] > 110 && px[1] < 190 && px[2] < 130; });
}
}  // namespace

TEST(TypingApp, QuickKeysAreAllTakenAndEnterSavesTheNameAsTyped) {
    AppSandbox box;
    const std::string sun = "\xF0\x9F\x8C\x9E";  // an emoji the font has no glyph for
    auto run = typeInto(box, "{\"t\": 0.6, \"text\": \"Sunnx\"}\n"
                             "{\"t\": 0.6, \"key\": \"Backspace\"}\n"
                             "{\"t\": 0.7, \"text\": \"y " + sun + "\"}\n"
                             "{\"t\": 0.7, \"key\": \"Home\"}\n"
                             "{\"t\": 0.7, \"key\": \"Delete\"}\n"
                             "{\"t\": 0.7, \"text\": \"S\"}\n"
                             "{\"t\": 0.8, \"key\": \"End\"}\n"
                             "{\"t\": 0.8, \"key\": \"Left\"}\n"
                             "{\"t\": 0.8, \"key\": \"Backspace\"}\n"
                             "{\"t\": 0.8, \"text\": \" \"}\n"
                             "{\"t\": 0.9, \"key\": \"Return\"}\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto names = presetNames(box);
    EXPECT_NE(std::find(names.begin(), names.end(), "Sunny " + sun), names.end())
        << "saved by Enter, each quick key taken, the emoji kept whole";
}

TEST(TypingApp, TheFieldStopsAtSixtyFourCharactersAndSaysSo) {
    AppSandbox box;
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += char('a' + i % 26);
    auto run = typeInto(box, "{\"t\": 0.6, \"text\": \"" + seventy + "\"}\n"
                             "{\"t\": 0.8, \"screenshot\": \"" + box.path("full.png").string() + "\"}\n"
                             "{\"t\": 0.9, \"key\": \"Backspace\"}\n"
                             "{\"t\": 1.0, \"screenshot\": \"" + box.path("room.png").string() + "\"}\n"
                             "{\"t\": 1.1, \"key\": \"Return\"}\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto names = presetNames(box);
    EXPECT_NE(std::find(names.begin(), names.end(), seventy.substr(0, 63)), names.end()) << "64 taken, one erased";
    auto full = Picture::load(box.path("full.png")), room = Picture::load(box.path("room.png"));
    ASSERT_TRUE(full.valid() && room.valid());
    EXPECT_GT(warningPixels(full), 40) << "the field shows that it is full";
    EXPECT_LT(warningPixels(room), 10) << "and stops saying so once there is room";
}
