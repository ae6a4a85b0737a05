/*
 * Turns script text into checked events and plays them against the engine clock. The whole text is
 * rejected at its first bad line, so playback starts only with events that passed validate.
 * dispatch reads their fields without testing them again, which means that a new kind of event or
 * field needs a change in both functions. The first event that fails stops playback and asks the
 * app to quit.
 */
#include "app/ScriptPlayer.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Host.h"

namespace {
// contains has to come first, because operator[] on a const object must not be given a key that is
// absent.
bool isNumber(const nlohmann::json& j, const char* key) { return j.contains(key) && j[key].is_number(); }

bool isPoint(const nlohmann::json& j) { return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(); }
}  // namespace

std::string ScriptPlayer::validate(const nlohmann::json& body) {
    if (!body.is_object()) return "is not a JSON object";
    if (!isNumber(body, "t") || body["t"].get<double>() < 0) return "needs a time \"t\" of zero or more seconds";
    if (body.contains("touch")) {
        const auto& phase = body["touch"];
        if (!phase.is_string() || (phase != "down" && phase != "move" && phase != "up"))
            return "has a \"touch\" that is not down, move or up";
        if (!body.contains("id") || !body["id"].is_number_integer()) return "has a touch without an integer \"id\"";
        // Only a lift may come without a position, since dispatch can fill it in from lastTouch.
        if (phase != "up" && (!isNumber(body, "x") || !isNumber(body, "y"))) return "has a touch without \"x\" and \"y\"";
        return "";
    }
    if (body.contains("mouse")) {
        const auto& phase = body["mouse"];
        if (!phase.is_string() || (phase != "down" && phase != "move" && phase != "up"))
            return "has a \"mouse\" that is not down, move or up";
        // The button may be left out; dispatch then takes it as left.
        if (body.contains("button") && body["button"] != "left" && body["button"] != "right")
            return "has a \"button\" that is not left or right";
        return isNumber(body, "x") && isNumber(body, "y") ? "" : "has a mouse event without \"x\" and \"y\"";
    }
    if (body.contains("tap")) return isPoint(body["tap"]) ? "" : "has a \"tap\" that is not [x, y]";
    if (body.contains("key")) return body["key"].is_string() ? "" : "has a \"key\" that is not a text";
    if (body.contains("screenshot"))
        return body["screenshot"].is_string() && !body["screenshot"].get<std::string>().empty() ? "" : "has an empty \"screenshot\"";
    if (body.contains("quit")) return "";
    if (body.contains("window"))
        return isPoint(body["window"]) && body["window"][0] >= 1 && body["window"][1] >= 1 ? ""
                                                                                      : "has a \"window\" that is not [width, height]";
    if (body.contains("menu")) {
        const auto& path = body["menu"];
        if (!path.is_array() || path.size() != 2 || !path[0].is_string() || !path[1].is_string())
            return "has a \"menu\" that is not [section, label]";
        // Any value of "set" passes, because only the row knows what it takes. A refusal shows
        // when the event is played.
        return body.contains("set") ? "" : "has a \"menu\" without \"set\"";
    }
    return "names no known event (touch, mouse, tap, key, menu, screenshot, window, quit)";
}

std::optional<std::vector<ScriptPlayer::Event>> ScriptPlayer::parse(const std::string& text, std::string& error) {
    std::vector<Event> events;
    std::istringstream lines(text);
    std::string line;
    // Blank lines are counted too, so that messages match the file: an event, a blank line and
    // another event have numbers 1, 2 and 3.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are allowed
        // The last two arguments mean no callback and no exceptions, so bad text comes back as a
        // discarded value.
        auto body = nlohmann::json::parse(line, nullptr, false);
        std::string why = body.is_discarded() ? "does not parse as JSON" : validate(body);
        if (!why.empty()) {
            error = "script line " + std::to_string(number) + " " + why + ": " + line;
            return std::nullopt;
        }
        // Items in braces are evaluated from left to right, so t is read before body is moved
        // away.
        events.push_back({number, body["t"].get<double>(), std::move(body)});
    }
    // A text with nothing but blank lines gives an empty list, which is a success and not nullopt.
    return events;
}

std::optional<std::vector<ScriptPlayer::Event>> ScriptPlayer::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

ScriptPlayer::ScriptPlayer(std::vector<Event> scriptEvents, ScriptActions& scriptActions)
    : events(std::move(scriptEvents)), actions(scriptActions) {}

void ScriptPlayer::start() { startTime = Host::current().time().time; }

void ScriptPlayer::update() {
    // The 1e-9 covers rounding: ten steps of 0.1 s add up to 0.9999999999999999, and an event at 1
    // still goes out in that frame. Events are not sorted, so one at 2 s that follows one at 5 s
    // waits for it and goes out in the same call.
    double elapsed = Host::current().time().time - startTime;
    while (next < events.size() && failureText.empty() && events[next].t <= elapsed + 1e-9) dispatch(events[next++]);
}

void ScriptPlayer::dispatch(const Event& event) {
    const auto& b = event.body;
    if (b.contains("touch")) {
        auto phase = b["touch"] == "down" ? ScriptActions::TouchPhase::Down
                     : b["touch"] == "move" ? ScriptActions::TouchPhase::Move
                                            : ScriptActions::TouchPhase::Up;
        int id = b["id"].get<int>();
        // A lift without a position lifts where the finger last was.
        Vector2 last = lastTouch.count(id) ? lastTouch[id] : Vector2{};
        // Each coordinate falls back by itself: after a move to 40, 60, a lift with only y 90
        // lands at 40, 90. A finger not seen before falls back to 0, 0.
        Vector2 at{b.value("x", last.x), b.value("y", last.y)};
        lastTouch[id] = at;
        actions.touch(id, phase, at.x, at.y);
    } else if (b.contains("mouse")) {
        auto phase = b["mouse"] == "down" ? ScriptActions::TouchPhase::Down
                     : b["mouse"] == "move" ? ScriptActions::TouchPhase::Move
                                            : ScriptActions::TouchPhase::Up;
        actions.mouse(phase, b.value("button", "left") == "right", b["x"].get<float>(), b["y"].get<float>());
    } else if (b.contains("tap")) {
        actions.tap(b["tap"][0].get<float>(), b["tap"][1].get<float>());
    } else if (b.contains("key")) {
        actions.key(b["key"].get<std::string>());
    } else if (b.contains("screenshot")) {
        actions.screenshot(b["screenshot"].get<std::string>());
    } else if (b.contains("window")) {
        // Sizes with a fraction pass validate and are cut here: 800.7 becomes 800.
        actions.resize(b["window"][0].get<int>(), b["window"][1].get<int>());
    } else if (b.contains("quit")) {
        actions.quit();
    } else if (b.contains("menu")) {
        const auto& path = b["menu"];
        // Only the menu action reports back. A text that is not empty becomes failureText, which
        // keeps update from sending further events.
        std::string wrong = actions.menu(path[0].get<std::string>(), path[1].get<std::string>(), b["set"]);
        if (!wrong.empty()) failureText = "script line " + std::to_string(event.line) + " " + wrong + ": " + b.dump();
    }
    // next has already moved past the failed event, so finished() can be true after a failure;
    // failure() tells the two cases apart.
    if (!failureText.empty()) actions.quit();
}
