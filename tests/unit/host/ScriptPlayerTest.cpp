/*
 * Tests ScriptPlayer, which turns a script of one JSON object per line into timed calls on a
 * ScriptActions. parse either yields the events or names the offending line in its error string.
 * The events are then moved into a component, which runs them as engine time passes, counted from
 * its own start. Recorder stands in for the application and writes each call down as text, so
 * order and arguments can be compared as strings.
 */
#include <gtest/gtest.h>

#include "app/ScriptPlayer.h"
#include "support/ManualHost.h"

namespace {
// Coordinates are cut to whole numbers and the phase is written as its number, which keeps the
// expected strings exact. In the run below a down reads 0 and a lift reads 2.
struct Recorder : ScriptActions {
    std::vector<std::string> calls;
    // Set to false to make menu answer with an error text, as an application does for an unknown
    // row.
    bool knownRow = true;
    void touch(int id, TouchPhase phase, float x, float y) override {
        calls.push_back("touch " + std::to_string(id) + " " + std::to_string(static_cast<int>(phase)) + " " +
                        std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }
    void tap(float x, float y) override { calls.push_back("tap " + std::to_string(static_cast<int>(x))); }
    void key(const std::string& name) override { calls.push_back("key " + name); }
    void text(const std::string& typed) override { calls.push_back("text " + typed); }
    std::string tapRow(const std::string& s, const std::string& l) override {
        calls.push_back("tap " + s + " / " + l);
        return "";
    }
    std::string menu(const std::string& s, const std::string& l, const nlohmann::json& v) override {
        calls.push_back("menu " + s + "/" + l + "=" + v.dump());
        // An empty answer means success. Any other text stops the run and becomes part of the
        // player's failure message.
        return knownRow ? "" : "names no menu row";
    }
    void screenshot(const std::string& path) override { calls.push_back("shot " + path); }
    void resize(int w, int h) override { calls.push_back("window " + std::to_string(w) + "x" + std::to_string(h)); }
    void quit() override { calls.push_back("quit"); }
};

const char* script = R"({"t": 0.00, "touch": "down", "id": 0, "x": 540, "y": 1200}
{"t": 0.05, "touch": "move", "id": 0, "x": 600, "y": 1100}

{"t": 0.10, "touch": "up", "id": 0}
{"t": 0.10, "tap": [540, 900]}
{"t": 0.20, "key": "F12"}
{"t": 0.20, "menu": ["Bloom", "Enabled"], "set": true}
{"t": 0.30, "screenshot": "shot.png"}
{"t": 0.35, "window": [1170, 540]}
{"t": 0.40, "quit": true}
)";
}  // namespace

TEST(ScriptPlayer, DispatchesEventsInOrderOnceTheirEngineTimeHasCome) {
    std::string error;
    auto events = ScriptPlayer::parse(script, error);
    ASSERT_TRUE(events) << error;
    // The lift is the third event but stands on the fourth line, after the blank one.
    EXPECT_EQ((*events)[2].line, 4) << "line numbers count blank lines";

    ManualHost app;
    Recorder actions;
    auto& player = app.scene.createObject("Script").addComponent<ScriptPlayer>(std::move(*events), actions);
    app.scene.activate();
    app.frames(1);  // starts at engine time 0.05; the first event is due at once
    EXPECT_EQ(actions.calls, std::vector<std::string>{"touch 0 0 540,1200"});
    // At 0.05 s per frame this reaches 0.10, so the move, the lift and the tap join the first
    // touch. The two events that share 0.10 run in the same frame, in script order.
    app.frames(2);  // 0.10 after start
    EXPECT_EQ(actions.calls.size(), 4u);
    EXPECT_EQ(actions.calls[2], "touch 0 2 600,1100") << "a lift without a position lifts where the finger was";
    EXPECT_EQ(actions.calls[3], "tap 540");
    // Six more frames reach 0.40, the time of the quit. The key, menu, screenshot, window and quit
    // calls bring the total to nine.
    app.frames(6);
    EXPECT_EQ(actions.calls.back(), "quit");
    EXPECT_EQ(actions.calls[5], "menu Bloom/Enabled=true");
    EXPECT_EQ(actions.calls[7], "window 1170x540");
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.failure(), "");
}

TEST(ScriptPlayer, ABadLineIsNamedInTheError) {
    struct Case { const char* text; const char* expect; };
    for (const auto& c : std::vector<Case>{
             {"{\"t\": 0, \"quit\": true}\n{not json}", "script line 2 does not parse"},
             {"{\"quit\": true}", "script line 1 needs a time"},
             {"{\"t\": 1, \"touch\": \"hover\", \"id\": 0}", "script line 1 has a \"touch\""},
             {"{\"t\": 1, \"touch\": \"down\", \"id\": 0}", "without \"x\""},
             {"{\"t\": 1, \"tap\": [1]}", "\"tap\""},
             {"{\"t\": 1, \"mouse\": \"down\", \"button\": \"middle\", \"x\": 1, \"y\": 1}", "\"button\""},
             {"{\"t\": 1, \"mouse\": \"move\"}", "mouse event without \"x\""},
             {"{\"t\": 1, \"menu\": [\"Bloom\"], \"set\": 1}", "\"menu\""},
             {"{\"t\": 1, \"window\": [0, 540]}", "\"window\""},
             {"{\"t\": 1, \"dance\": true}", "names no known event"}}) {
        std::string error;
        EXPECT_FALSE(ScriptPlayer::parse(c.text, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST(ScriptPlayer, AMenuEventNamingNoRowStopsTheRun) {
    std::string error;
    // Both events are due at time 0, so they fall into the same frame and only the failure can
    // keep the tap from running.
    auto events = ScriptPlayer::parse("{\"t\": 0, \"menu\": [\"Nope\", \"Nothing\"], \"set\": 1}\n{\"t\": 0, \"tap\": [1, 2]}", error);
    ASSERT_TRUE(events);
    ManualHost app("Main", std::nullopt);
    Recorder actions;
    actions.knownRow = false;
    auto& player = app.scene.createObject("Script").addComponent<ScriptPlayer>(std::move(*events), actions);
    app.scene.activate();
    app.frames(1);
    // The message joins the script line with the answer that the action gave.
    EXPECT_NE(player.failure().find("script line 1 names no menu row"), std::string::npos);
    EXPECT_EQ(actions.calls.back(), "quit");
    // The two calls are the menu attempt and the quit that the player issues itself, as the script
    // contains none.
    EXPECT_EQ(actions.calls.size(), 2u) << "nothing after the failing line runs";
}
