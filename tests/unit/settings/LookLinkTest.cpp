// Shared looks as links: what goes out comes back (only the values that differ travel), a link's
// values pass the stored document's repair, and a damaged link gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/sys/Base64Url.h"
#include "settings/LookLink.h"
#include "settings/SettingsDocument.h"

namespace {
using Json = nlohmann::ordered_json;

// Both directions need the same base: encoding leaves out what equals it, and decoding fills those
// values back in.
const Json& defaults() { return SettingsDocument::builtInSections(); }

// Unwraps a result that should be a look. A refusal is recorded as a failure with its fault
// number, and the empty object returned then lets the calling test run on.
Json decoded(const std::string& link) {
    auto result = LookLink::decode(link, defaults());
    if (auto* fault = std::get_if<LookLink::Fault>(&result)) {
        ADD_FAILURE() << "refused with fault " << static_cast<int>(*fault) << ": " << link;
        return Json::object();
    }
    return std::get<Json>(result);
}

// Encodes handwritten JSON without going through LookLink::encode, so tests can send content that
// no real look would produce.
std::string payload(const std::string& json) { return Base64Url::encode(json); }

// A look that differs from the built-in one in every kind of value.
Json changedLook() {
    Json sections = defaults();
    sections["Fluid"]["Speed"]["current"] = 0.5;
    sections["Fluid"]["Vorticity"]["current"] = 61.23456789f;  // a slider's float noise
    sections["Fluid"]["Warp"]["current"] = true;
    // This has to be an option of the built-in list, because an unknown one falls back to the
    // default when the link is read.
    sections["Fluid"]["Resolution"]["current"] = {{"name", "Low"}, {"value", 512}};
    sections["Color"]["Gradient"]["current"] = {{"index", "2"}};
    sections["Color"]["First"]["current"] = "#12AB34";
    sections["Bloom"]["Enabled"]["current"] = true;
    return sections;
}
}  // namespace

TEST(LookLink, ALookComesBackAsItWentOutWithOnlyItsChangedValuesInTheLink) {
    Json look = changedLook();
    std::string link = LookLink::link("https://vortelle.app/play/", look, defaults());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(link.rfind("https://vortelle.app/play/#look=", 0), 0u) << link;
    // Guards the size: a link that carried whole sections instead of the differences would be far
    // longer.
    EXPECT_LT(link.size(), 300u) << link;
    // "look=" has five characters, so adding 5 leaves exactly the payload.
    auto sent = Json::parse(*Base64Url::decode(link.substr(link.find("look=") + 5)));
    EXPECT_EQ(sent["v"], 1);
    EXPECT_EQ(sent["s"].size(), 3u) << sent.dump();  // Fluid, Color, Bloom: nothing unchanged travels
    // Values travel bare, without the "current" around them, and the slider's 61.23456789 is cut
    // to two decimals.
    EXPECT_EQ(sent["s"]["Fluid"]["Vorticity"], 61.23);

    Json back = decoded(link);
    // The rounding is the one accepted loss, so it is applied to the original before the two looks
    // are compared in full.
    look["Fluid"]["Vorticity"]["current"] = 61.23;
    EXPECT_EQ(back, look);
    // The built-in look travels as an empty one and reads back whole.
    EXPECT_EQ(decoded(LookLink::link("", defaults(), defaults())), defaults());
}

TEST(LookLink, TheLinkMayComeWholeAsAFragmentOrAsItsPayload) {
    std::string code = LookLink::encode(changedLook(), defaults());
    // A query may stand before the fragment, and another fragment member may stand before "look=";
    // neither may disturb the reading. The bare payload works as well.
    for (const std::string& link : {"http://127.0.0.1:8080/?step=1#look=" + code, "#look=" + code, "look=" + code,
                                    code, "https://vortelle.app/play/#from=chat&look=" + code}) {
        SCOPED_TRACE(link);
        // One changed value is enough to show the payload was found, as the test above compares
        // the whole look.
        EXPECT_EQ(decoded(link)["Fluid"]["Speed"]["current"], 0.5);
    }
}

TEST(LookLink, ALinksValuesPassTheSameRepairAsAStoredDocument) {
    // The link's own layout: "v" is the version, and "s" maps sections to parameters with bare
    // values. Each entry breaks a different rule, and one bad value must not cost the others.
    Json sent = {{"v", 1},
                 {"s",
                  {{"Fluid", {{"Speed", 99}, {"Vorticity", "lots"}, {"Warp", "yes"}, {"Size", "0.8"}, {"Unknown", 1}}},
                   {"Color", {{"Type", "No such type"}, {"Gradient", 999}, {"First", "red"}}},
                   {"Autopilot", {{"Fingers", 3.4}}},
                   {"No such section", {{"Speed", 1}}},
                   {"Bloom", "not a section"}}}};
    Json back = decoded("#look=" + payload(sent.dump()));
    const Json& d = defaults();
    // 99 lies above the range and ends on its upper limit instead of being dropped.
    EXPECT_EQ(back["Fluid"]["Speed"]["current"], d["Fluid"]["Speed"]["to"]);                  // clamped
    EXPECT_EQ(back["Fluid"]["Vorticity"]["current"], d["Fluid"]["Vorticity"]["current"]);     // not a number
    EXPECT_EQ(back["Fluid"]["Warp"]["current"], d["Fluid"]["Warp"]["current"]);               // not a boolean
    EXPECT_EQ(back["Fluid"]["Size"]["current"], 0.8);                                          // a number's text
    EXPECT_EQ(back["Color"]["Type"]["current"], d["Color"]["Type"]["current"]);               // no such option
    // With 8 pictures the index 999 comes back as "7", again as text.
    EXPECT_EQ(back["Color"]["Gradient"]["current"]["index"],
              std::to_string(d["Color"]["Gradient"]["all"].size() - 1));                      // the last picture
    // A colour name is not taken over, so the default stays.
    EXPECT_EQ(back["Color"]["First"]["current"], d["Color"]["First"]["current"]);
    EXPECT_EQ(back["Autopilot"]["Fingers"]["current"]["value"], 3);                           // the nearest option
    // The result holds only sections and parameters the defaults know, so a link cannot add
    // members to the document.
    EXPECT_FALSE(back.contains("No such section"));
    EXPECT_FALSE(back["Fluid"].contains("Unknown"));
    // A section that is not an object leaves that whole section at its defaults.
    EXPECT_EQ(back["Bloom"], d["Bloom"]);
}

TEST(LookLink, ADamagedLinkIsRefused) {
    using Fault = LookLink::Fault;
    std::string good = LookLink::encode(changedLook(), defaults());
    std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case { std::string link; Fault fault; const char* what; };
    // Four base64 characters carry three bytes, so the cuts are made at multiples of four. For 160
    // characters, 4 * (160 / 8) is 80: that half decodes cleanly and fails only as JSON. With one
    // more, 81, the last character holds just 6 bits, less than a byte, and decoding itself fails.
    const Case cases[] = {
        {"https://vortelle.app/play/#look=" + std::string(LookLink::maxLength, 'A'), Fault::tooLong, "too long"},
        {"https://vortelle.app/play/", Fault::noLook, "no fragment"},
        {"https://vortelle.app/play/#other=1", Fault::noLook, "another fragment"},
        {"#look=", Fault::noLook, "an empty look"},
        {"#look=" + good.substr(0, 20) + "$%" + good.substr(20), Fault::badBase64, "characters outside base64url"},
        {"#look=" + good.substr(0, 4 * (good.size() / 8) + 1), Fault::badBase64, "a cut that leaves a lone character"},
        {"#look=" + good.substr(0, 4 * (good.size() / 8)), Fault::badJson, "cut in half"},
        {"#look=" + payload("[1, 2]"), Fault::badJson, "not an object"},
        {"#look=" + payload("{\"v\": 1, \"s\": " + deep + "}"), Fault::badJson, "nested too deep"},
        {"#look=" + payload("{\"v\": 1, \"s\": [1]}"), Fault::badJson, "values not an object"},
        {"#look=" + payload("{\"v\": 2, \"s\": {}}"), Fault::wrongVersion, "a later version"},
        {"#look=" + payload("{\"v\": \"1\", \"s\": {}}"), Fault::wrongVersion, "a version as text"},
        {"#look=" + payload("{\"s\": {}}"), Fault::wrongVersion, "no version"},
    };
    for (const auto& c : cases) {
        auto result = LookLink::decode(c.link, defaults());
        // Fatal, because std::get on the next line throws when the result holds a look.
        ASSERT_TRUE(std::holds_alternative<Fault>(result)) << c.what;
        EXPECT_EQ(std::get<Fault>(result), c.fault) << c.what;
    }
}

TEST(Base64Url, EveryByteAndEveryLengthComeBack) {
    std::string bytes;
    // Appending byte by byte keeps the zero byte, which would end a string built from a literal.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Lengths 0 to 7 include the empty text and meet each remainder of a division by three more
    // than once, which is where encoders differ.
    for (std::size_t length = 0; length <= 7; ++length) {
        // Takes the bytes that end at 249, so all of them are above 127 and a mix-up of signed and
        // unsigned characters would show.
        std::string part = bytes.substr(250 - length, length);
        std::string text = Base64Url::encode(part);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(Base64Url::decode(text), part);
    }
    // 256 bytes are 85 groups of three and one byte over, so the full range also ends in an
    // incomplete group.
    EXPECT_EQ(Base64Url::decode(Base64Url::encode(bytes)), bytes);
    EXPECT_EQ(Base64Url::decode("TWE="), "Ma");  // padding some tools add
    EXPECT_EQ(Base64Url::decode("TW+h"), std::nullopt);  // the other alphabet's characters
}
