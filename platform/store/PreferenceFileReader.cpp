#include "platform/store/PreferenceFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {
// Collects the members of the top-level object as the parser meets them, so an error late in the
// file keeps what came before it.
class TopLevelMembers : public nlohmann::json_sax<Json> {
public:
    explicit TopLevelMembers(PreferenceFileReader::Result& result) : out(result) {}

    bool null() override { return skip(); }
    bool boolean(bool) override { return skip(); }
    bool number_integer(number_integer_t value) override { return keep(static_cast<std::int64_t>(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) return skip();
        return keep(static_cast<std::int64_t>(value));
    }
    bool number_float(number_float_t value, const string_t&) override {
        // An integer written with a fraction of zero is still that integer.
        constexpr double limit = 9.2e18;
        if (std::trunc(value) != value || std::fabs(value) > limit) return skip();
        return keep(static_cast<std::int64_t>(value));
    }
    bool string(string_t& value) override { return keep(value); }
    bool binary(binary_t&) override { return skip(); }
    bool key(string_t& name) override {
        if (depth == 1) currentKey = name;
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        if (depth == 0) return fail();  // the whole file is no object
        return open();
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        errorAt = position;
        return fail();
    }

    std::size_t errorAt = 0;  // characters read when the parse stopped; 0 while it has not

private:
    bool keep(PreferenceFileReader::Value value) {
        if (depth == 0) return fail();
        if (depth == 1) out.values[currentKey] = std::move(value);
        return true;
    }
    bool skip() {
        if (depth == 0) return fail();
        if (depth == 1) out.damaged = true;
        return true;
    }
    bool open() {
        if (depth == 1) out.damaged = true;  // a nested value is neither text nor integer
        ++depth;
        return true;
    }
    bool close() {
        --depth;
        return true;
    }
    bool fail() {
        out.damaged = true;
        return false;
    }

    PreferenceFileReader::Result& out;
    int depth = 0;
    std::string currentKey;
};
}  // namespace

std::string PreferenceFileReader::validUtf8(std::string_view text) {
    // The JSON library's own replacing serializer does the decoding; parsing its output back
    // gives the repaired text.
    std::string quoted = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Json::parse(quoted).get<std::string>();
}

PreferenceFileReader::Result PreferenceFileReader::read(std::string_view text) {
    Result result;
    std::string valid = validUtf8(text);
    if (valid != text) result.damaged = true;
    // After a syntax error the parse starts again at the next member: a comma and a quote that opens
    // a key. Inside a string a quote is always escaped, so that pair never lies within one. The
    // comma becomes the opening brace of the rest, so nothing is copied.
    std::size_t start = 0;
    for (int restarts = 0; restarts < maxRestarts; ++restarts) {
        TopLevelMembers members(result);
        Json::sax_parse(valid.begin() + static_cast<std::ptrdiff_t>(start), valid.end(), &members);
        if (!members.errorAt) break;
        std::size_t next = std::string::npos;
        for (std::size_t comma = valid.find(',', start + members.errorAt - 1); comma != std::string::npos;
             comma = valid.find(',', comma + 1)) {
            std::size_t quote = valid.find_first_not_of(" \t\r\n", comma + 1);
            if (quote != std::string::npos && valid[quote] == '"') {
                next = comma;
                break;
            }
        }
        if (next == std::string::npos) break;
        valid[next] = '{';
        start = next;
    }
    return result;
}
