#include <gtest/gtest.h>

#include "../AppRunner.h"
#include "support/StoredSettings.h"

// This machine has no accelerometer: switching tilt on says so on screen (the message also goes to
// the log), and the setting stays as the user set it.
TEST(TiltApp, SwitchingTiltOnWithoutASensorSaysSo) {
    AppSandbox box;
    box.writeText("tilt.jsonl",
                  "{\"t\": 0.3, \"menu\": [\"Device\", \"Gyrosensor\"], \"set\": true}\n"
                  "{\"t\": 0.6, \"quit\": true}\n");
    auto run = box.run({"--headless", "--size", "360x780", "--fixed-dt", "0.1", "--script", box.path("tilt.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("No tilt sensor on this device"), std::string::npos) << run.output;
    auto doc = StoredSettings::read(box);
    EXPECT_EQ(doc["sections"]["Device"]["Gyrosensor"]["current"], true);
}
