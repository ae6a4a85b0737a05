// Plays an input script (--script): JSON Lines, one event per line, "t" in seconds of engine time
// since the main scene started. The whole file is parsed up front; a line that does not parse stops
// the run before it starts. Events are dispatched from update(), in file order, once their time has
// come. A failure names the line and ends the app with exit code 2.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptActions.h"
#include "platform/engine/Component.h"
#include "platform/sys/Vector2.h"

class ScriptPlayer : public Component {
public:
    struct Event {
        int line = 0;     // 1-based line number in the file, for messages
        double t = 0;     // seconds after the main scene started
        nlohmann::json body;
    };

    // Parses a script; on failure `error` names the line and nothing is returned.
    static std::optional<std::vector<Event>> parse(const std::string& text, std::string& error);
    static std::optional<std::vector<Event>> load(const std::string& path, std::string& error);

    ScriptPlayer(std::vector<Event> events, ScriptActions& actions);
    void start() override;
    void update() override;

    // Set when an event could not be carried out; the app stops with exit code 2.
    const std::string& failure() const { return failureText; }
    bool finished() const { return next >= events.size(); }

private:
    void dispatch(const Event& event);
    static std::string validate(const nlohmann::json& body);

    std::vector<Event> events;
    ScriptActions& actions;
    size_t next = 0;
    double startTime = 0;
    std::string failureText;
    std::map<int, Vector2> lastTouch;  // per scripted finger id, window pixels
};
