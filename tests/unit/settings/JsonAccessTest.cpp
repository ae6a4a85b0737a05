/*
 * Runs JsonReader and JsonWriter over small JSON texts, mostly as tables of cases that share one
 * test body. Reading covers converting a node, walking a path and comparing two nodes; writing
 * covers set, append and remove along a path, judged by both the returned flag and the document
 * left behind. In the tables a null pointer means an absent node, which is not the same input as
 * the JSON text "null", although the expected answers agree. Unusable input is expected to give a
 * fallback value or false, not an exception.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

using Json = nlohmann::ordered_json;

namespace {
// Each node goes through all four conversions. Only the text result can be empty; the others have
// to fall back to false or 0, so a caller cannot tell a real 0 from an unusable node by the number
// alone.
struct ReadCase {
    const char* node;  // JSON text of the node; nullptr for an absent one
    bool asBool;
    float asFloat;
    int asInt;
    std::optional<std::string> asText;
};

class ReadConversion : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadConversion, ConvertsAsTheDocumentRulesSay) {
    const auto& c = GetParam();
    // The empty Json for an absent node is just a placeholder, since p is null then and the
    // readers do not see it.
    Json node = c.node ? Json::parse(c.node) : Json();
    const Json* p = c.node ? &node : nullptr;
    EXPECT_EQ(JsonReader::toBool(p), c.asBool);
    EXPECT_FLOAT_EQ(JsonReader::toFloat(p), c.asFloat);
    EXPECT_EQ(JsonReader::toInt(p), c.asInt);
    EXPECT_EQ(JsonReader::toText(p), c.asText);
}

// Only the JSON value true reads as true; 3 does not, and true in turn reads as the number 0. Text
// counts as a number only if all of it parses, with blanks around it allowed: " -1e2 " gives -100,
// but "3,5" gives 0, not 3. toInt cuts toward zero, so -2.9 gives -2. Numbers out of range are
// held at the limit, so 1e300 becomes FLT_MAX and INT_MAX. A whole number loses its fraction as
// text: 3.0 gives "3".
INSTANTIATE_TEST_SUITE_P(
    Values, ReadConversion,
    ::testing::Values(ReadCase{nullptr, false, 0, 0, std::nullopt},
                      ReadCase{"null", false, 0, 0, std::nullopt},
                      ReadCase{"true", true, 0, 0, "true"},
                      ReadCase{"false", false, 0, 0, "false"},
                      ReadCase{"3", false, 3, 3, "3"},
                      ReadCase{"3.0", false, 3, 3, "3"},
                      ReadCase{"2.9", false, 2.9f, 2, "2.9"},
                      ReadCase{"-2.9", false, -2.9f, -2, "-2.9"},
                      ReadCase{"\"3\"", false, 3, 3, "3"},
                      ReadCase{"\"2.5\"", false, 2.5f, 2, "2.5"},
                      ReadCase{"\" -1e2 \"", false, -100, -100, " -1e2 "},
                      ReadCase{"\"abc\"", false, 0, 0, "abc"},
                      ReadCase{"\"3,5\"", false, 0, 0, "3,5"},  // invariant form only
                      ReadCase{"\"inf\"", false, 0, 0, "inf"},
                      ReadCase{"\"nan\"", false, 0, 0, "nan"},
                      ReadCase{"\"\"", false, 0, 0, ""},
                      ReadCase{"1e300", false, FLT_MAX, INT_MAX, "1e+300"},
                      ReadCase{"-1e300", false, -FLT_MAX, INT_MIN, "-1e+300"},
                      ReadCase{"18446744073709551615", false, 1.8446744e19f, INT_MAX, "18446744073709551615"},
                      ReadCase{"{\"a\": 1}", false, 0, 0, std::nullopt},
                      ReadCase{"[1]", false, 0, 0, std::nullopt}));

TEST(JsonReaderWalk, NeverCreatesAndTreatsWrongKindsAsAbsent) {
    Json doc = Json::parse(R"({"text": "x", "list": [1, {"a": 2}], "obj": {"k": null}})");
    // A copy to compare with at the end, because a careless lookup with operator[] would add null
    // members without failing any other check.
    const Json before = doc;
    const Json* root = &doc;
    EXPECT_EQ(JsonReader::at(root, {"text", "a"}), nullptr);          // member of a text
    EXPECT_EQ(JsonReader::at(root, {"obj", 0}), nullptr);             // element of an object
    EXPECT_EQ(JsonReader::at(root, {"list", "a"}), nullptr);          // member of an array
    EXPECT_EQ(JsonReader::at(root, {"list", 2}), nullptr);            // outside the array
    // A negative position is outside the array; it does not count from the end.
    EXPECT_EQ(JsonReader::at(root, {"list", -1}), nullptr);
    EXPECT_EQ(JsonReader::at(root, {"missing", "deeper", 3}), nullptr);
    // The one walk that reaches a number: element 1 of "list" is the object, and its "a" is 2.
    EXPECT_EQ(JsonReader::toInt(JsonReader::at(root, {"list", 1, "a"})), 2);
    EXPECT_TRUE(JsonReader::isMissing(JsonReader::at(root, {"obj", "k"})));  // null counts as missing
    EXPECT_EQ(JsonReader::count(JsonReader::at(root, {"text"})), 0u);
    EXPECT_EQ(JsonReader::count(JsonReader::at(root, {"list"})), 2u);
    // members answers only for objects and elements only for arrays. The other kind gives an empty
    // range, so callers can loop without checking first.
    EXPECT_TRUE(JsonReader::members(JsonReader::at(root, {"list"})).empty());
    EXPECT_TRUE(JsonReader::elements(JsonReader::at(root, {"obj"})).empty());
    EXPECT_EQ(doc, before);
}

// Two JSON texts and whether the app treats them as the same value.
struct EqualCase {
    const char* a;  // nullptr: absent
    const char* b;
    bool equal;
};

class Equality : public ::testing::TestWithParam<EqualCase> {};

TEST_P(Equality, ComparesAsTheAppDoes) {
    const auto& c = GetParam();
    Json a = c.a ? Json::parse(c.a) : Json(), b = c.b ? Json::parse(c.b) : Json();
    // Streaming a null c.a or c.b is fine here, since a gtest message prints a null pointer as
    // "(null)".
    EXPECT_EQ(JsonReader::equals(c.a ? &a : nullptr, c.b ? &b : nullptr), c.equal) << c.a << " vs " << c.b;
}

// Numbers compare by value, so 10 equals 10.0, also inside an array. Different kinds are not
// converted to each other: 10 is not "10" and true is not 1. Null and absent are equal to each
// other, but neither equals 0 or false.
INSTANTIATE_TEST_SUITE_P(Values, Equality,
                         ::testing::Values(EqualCase{"10", "10.0", true}, EqualCase{"10", "\"10\"", false},
                                           EqualCase{"\"a\"", "\"a\"", true}, EqualCase{"\"a\"", "\"A\"", false},
                                           EqualCase{"null", nullptr, true}, EqualCase{nullptr, nullptr, true},
                                           EqualCase{nullptr, "0", false}, EqualCase{"null", "false", false},
                                           EqualCase{"true", "1", false}, EqualCase{"[1, 2]", "[1.0, 2]", true},
                                           EqualCase{"{\"v\": 1}", "{\"v\": 2}", false}));

TEST(JsonReaderEquality, LiteralsAtDoublePrecision) {
    // Json stores floating numbers as double, so 0.24f is kept as about 0.2399999946, which
    // differs from the double 0.24.
    Json fromDouble = 0.24, fromFloat = 0.24f, text = "10", ten = 10;
    EXPECT_TRUE(JsonReader::equals(&fromDouble, 0.24));
    EXPECT_FALSE(JsonReader::equals(&fromFloat, 0.24));  // widened single precision is another number
    EXPECT_FALSE(JsonReader::equals(&text, 10.0));
    EXPECT_TRUE(JsonReader::equals(&ten, 10.0));
    EXPECT_TRUE(JsonReader::equals(&text, "10"));
    EXPECT_FALSE(JsonReader::equals(&ten, "10"));
    // An absent node does not equal 0, although toFloat would read it as 0.
    EXPECT_FALSE(JsonReader::equals(nullptr, 0.0));
}

// --- Writing ------------------------------------------------------------------------------------

enum class Op { set, append, remove };

// One edit and the exact document it must leave. A refused edit repeats the starting document in
// "after", which proves nothing was half created. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct WriteCase {
    const char* name;
    const char* before;
    Op op;
    std::vector<std::string> path;  // a text of digits is a position
    const char* value;
    bool accepted;
    const char* after;
};

// Performs the case's edit on doc and returns the writer's answer. The path needs one to four
// steps, since the last branch below reads four keys.
bool apply(Json& doc, const WriteCase& c) {
    // Paths in this table have at most four steps; spelled out so JsonKey views live strings.
    std::vector<JsonKey> keys;
    // A step that starts with a digit becomes a position, so this table cannot express a member
    // name such as "2x". The loop takes each step by reference because the key views the string
    // held in the case; a copy would be gone after the round.
    for (const auto& step : c.path)
        keys.push_back(!step.empty() && std::isdigit(static_cast<unsigned char>(step[0])) ? JsonKey(std::stoi(step)) : JsonKey(step));
    Json value = c.value ? Json::parse(c.value) : Json();
    // A vector cannot be turned into an initializer_list at run time, so the path length has to be
    // chosen by the switch below.
    auto run = [&](std::initializer_list<JsonKey> path) {
        switch (c.op) {
            case Op::set: return JsonWriter::set(doc, path, value);
            case Op::append: return JsonWriter::append(doc, path, value);
            default: return JsonWriter::remove(doc, path);
        }
    };
    switch (keys.size()) {
        case 1: return run({keys[0]});
        case 2: return run({keys[0], keys[1]});
        case 3: return run({keys[0], keys[1], keys[2]});
        default: return run({keys[0], keys[1], keys[2], keys[3]});
    }
}

class WriteRule : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteRule, ChangesTheDocumentAsTheRulesSay) {
    const auto& c = GetParam();
    Json doc = Json::parse(c.before);
    // The edit runs here, so the comparisons that follow see its result even when the flag was
    // wrong.
    EXPECT_EQ(apply(doc, c), c.accepted);
    EXPECT_EQ(doc, Json::parse(c.after));
    EXPECT_EQ(doc.dump(), Json::parse(c.after).dump());  // member order too
}

// Set builds missing objects on its way and turns a null into an object, but refuses to go through
// a text or to use a position in an object. A position past the end appends a single element:
// writing to position 2 of a one-element array fills position 1, with no gap. Append makes the
// array if it is absent, while remove creates nothing and returns false when there is nothing to
// remove.
INSTANTIATE_TEST_SUITE_P(
    Rules, WriteRule,
    ::testing::Values(
        WriteCase{"ReplaceKeepsPlace", R"({"a":1,"b":2})", Op::set, {"a"}, "5", true, R"({"a":5,"b":2})"},
        WriteCase{"NewMemberAtEnd", R"({"b":2,"a":1})", Op::set, {"c"}, "3", true, R"({"b":2,"a":1,"c":3})"},
        WriteCase{"CreatesOnTheWay", R"({"S":{}})", Op::set, {"S", "P", "to"}, "4", true, R"({"S":{"P":{"to":4}}})"},
        WriteCase{"NullBecomesObject", R"({"S":null})", Op::set, {"S", "P"}, "1", true, R"({"S":{"P":1}})"},
        WriteCase{"RefusesThroughText", R"({"S":"x"})", Op::set, {"S", "P"}, "1", false, R"({"S":"x"})"},
        WriteCase{"RefusesPositionInObject", R"({"S":{}})", Op::set, {"S", "0"}, "1", false, R"({"S":{}})"},
        WriteCase{"ElementInside", R"({"all":[1,2,3]})", Op::set, {"all", "1"}, "9", true, R"({"all":[1,9,3]})"},
        WriteCase{"ElementOutsideAppends", R"({"all":[1]})", Op::set, {"all", "2", "value"}, "7", true,
                  R"({"all":[1,{"value":7}]})"},
        WriteCase{"AppendToArray", R"({"all":[1]})", Op::append, {"all"}, "2", true, R"({"all":[1,2]})"},
        WriteCase{"AppendToAbsent", R"({})", Op::append, {"S", "all"}, "2", true, R"({"S":{"all":[2]}})"},
        WriteCase{"AppendToObjectRefused", R"({"all":{}})", Op::append, {"all"}, "2", false, R"({"all":{}})"},
        WriteCase{"RemoveMember", R"({"S":{"a":1,"b":2}})", Op::remove, {"S", "a"}, nullptr, true, R"({"S":{"b":2}})"},
        WriteCase{"RemoveAbsentCreatesNothing", R"({"S":{}})", Op::remove, {"T", "a"}, nullptr, false, R"({"S":{}})"},
        WriteCase{"RemoveElement", R"({"all":[1,2]})", Op::remove, {"all", "0"}, nullptr, true, R"({"all":[2]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the overloads that take C++ numbers instead of a Json value.
TEST(JsonWriterNumbers, SinglePrecisionIsStoredWidened) {
    Json doc = Json::object();
    JsonWriter::set(doc, {"f"}, 0.24f);
    JsonWriter::set(doc, {"i"}, 40);
    // An int must stay an integer in the document and not turn into 40.0.
    EXPECT_TRUE(doc["i"].is_number_integer());
    EXPECT_EQ(doc["f"].get<double>(), double(0.24f));
    // The widened value survives the stored text, so it is still not the double 0.24 after a restart.
    Json back = Json::parse(doc.dump());
    EXPECT_FALSE(JsonReader::equals(&back["f"], 0.24));
}
}  // namespace
