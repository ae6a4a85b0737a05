/*
 * Parsing takes two passes that share one damage flag. The raw text is first rewritten so that no
 * number overflows, because nlohmann's parser reports such a number as an error and would stop
 * there. The SAX parser then drives a builder that attaches each value to the tree as soon as it
 * is read. A callback that returns false ends the parse, and the tree built so far becomes the
 * result.
 */
#include "settings/ForgivingParser.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using Json = ForgivingParser::Json;

namespace {
// Builds the tree as the parser meets it, so an error keeps what came before; values opened
// beyond the depth limit are skipped, with the member that holds them.
class Builder : public nlohmann::json_sax<Json> {
public:
    Builder(int limit, bool& damaged) : maxDepth(limit), damaged(damaged) {}

    Json root = Json::object();

    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t&) override { return put(value); }
    bool string(string_t& value) override { return put(value); }
    bool binary(binary_t&) override { return put(nullptr); }
    bool key(string_t& name) override {
        if (!skipping) pendingKey = name;
        return true;
    }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        damaged = true;
        return false;
    }

private:
    // A repeated key overwrites the earlier value, so the last one wins. Inside an array the value
    // is appended.
    bool put(Json value) {
        if (skipping) return true;
        if (stack.empty()) {
            damaged = true;  // a document that is no object
            return false;
        }
        Json& top = *stack.back();
        if (top.is_object()) top[pendingKey] = std::move(value);
        else top.push_back(std::move(value));
        return true;
    }
    bool open(Json container) {
        if (skipping) {
            ++skipping;
            return true;
        }
        if (stack.empty()) {
            if (!container.is_object()) {
                damaged = true;
                return false;
            }
            stack.push_back(&root);
            return true;
        }
        // The root object counts as level one. With a limit of 2, {"a":{"b":{}}} opens a at stack
        // size 1 but skips b at size 2, leaving {"a":{}}. A skipped array element leaves no gap,
        // so later elements move down.
        if (static_cast<int>(stack.size()) >= maxDepth) {
            damaged = true;
            skipping = 1;
            return true;
        }
        Json& top = *stack.back();
        Json* child = nullptr;
        if (top.is_object()) child = &(top[pendingKey] = std::move(container));
        else {
            top.push_back(std::move(container));
            child = &top.back();
        }
        stack.push_back(child);  // only the innermost container grows, so no pointer moves
        return true;
    }
    // Mirrors open(): for a skipped [[1]] the counter goes 1, 2, 1, 0, and only then are values
    // stored again.
    bool close() {
        if (skipping) --skipping;
        else if (!stack.empty()) stack.pop_back();
        return true;
    }

    int maxDepth;
    bool& damaged;
    std::vector<Json*> stack;
    // One key is enough, since a container is attached to its parent before its own keys overwrite
    // this.
    std::string pendingKey;
    int skipping = 0;  // depth inside a skipped value
};

bool startsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool inNumber(char c) { return startsNumber(c) || c == '.' || c == 'e' || c == 'E' || c == '+'; }
}  // namespace

std::string ForgivingParser::withoutOverflow(std::string_view text, bool& changed) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            out += c;
            ++i;
            continue;
        }
        // Digits inside strings must stay untouched, so numbers are looked for only outside
        // quotes.
        if (c == '"') inString = true;
        if (!startsNumber(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && inNumber(text[end])) ++end;
        std::string token(text.substr(i, end - i));
        // 1e400 reads as infinity and becomes null. A malformed run such as 1-2 reads as a finite
        // 1 and is copied unchanged, leaving the parser to report it.
        if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
            out += "null";
            changed = true;
        } else {
            out += token;
        }
        i = end;
    }
    return out;
}

ForgivingParser::Result ForgivingParser::parse(std::string_view text, int maxDepth) {
    Result result;
    std::string clean = withoutOverflow(text, result.damaged);
    Builder builder(maxDepth, result.damaged);
    // The returned bool can be ignored, as each callback that stops the parse sets the damage flag
    // first.
    Json::sax_parse(clean, &builder);
    result.root = std::move(builder.root);
    return result;
}
