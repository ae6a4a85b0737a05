#include "settings/LookLink.h"

#include <cmath>

#include "platform/sys/Base64Url.h"
#include "settings/JsonReader.h"
#include "settings/ParameterRepair.h"
#include "settings/SettingsDocument.h"
#include "settings/SliderText.h"

using Json = LookLink::Json;

namespace {
const Json* typeOf(const Json& node) { return JsonReader::member(&node, "type"); }
}  // namespace

Json LookLink::compactValue(const Json& node, const Json& defaultNode) {
    const Json* type = typeOf(defaultNode);
    const Json* current = JsonReader::member(&node, "current");
    if (JsonReader::equals(type, "float")) {
        if (!current || !current->is_number()) return nullptr;
        double value = current->get<double>();
        // As the row shows it: a slider moved by a finger carries float noise that would triple a
        // link, and the look that arrives must show what the sender saw.
        return std::isfinite(value) ? Json(SliderText::value(static_cast<float>(value))) : Json(nullptr);
    }
    if (JsonReader::equals(type, "bool") || JsonReader::equals(type, "color")) return current ? *current : Json(nullptr);
    if (JsonReader::equals(type, "list")) {
        const Json* name = JsonReader::member(current, "name");
        return name ? *name : Json(nullptr);
    }
    if (JsonReader::equals(type, "imageList")) {
        const Json* index = JsonReader::member(current, "index");
        return index ? *index : Json(nullptr);
    }
    return nullptr;  // buttons hold no value
}

std::string LookLink::encode(const Json& sections, const Json& defaults) {
    // Starts as an object, not null, because decode refuses an "s" that is not an object; a look
    // equal to the defaults travels as an empty one.
    Json changed = Json::object();
    for (const auto& [sectionName, defaultSection] : JsonReader::members(&defaults).items()) {
        const Json* section = JsonReader::member(&sections, sectionName);
        for (const auto& [name, defaultNode] : JsonReader::members(&defaultSection).items()) {
            const Json* node = JsonReader::member(section, name);
            if (!node) continue;
            Json value = compactValue(*node, defaultNode);
            // Both sides are compacted before comparing, so noise that the rounding removes is not
            // sent: a default of 0.12345678 and a live 0.12346 both become 0.1235. Indexing by
            // section creates the section's object at its first changed value.
            if (!value.is_null() && value != compactValue(defaultNode, defaultNode)) changed[sectionName][name] = std::move(value);
        }
    }
    Json look = {{"v", version}, {"s", std::move(changed)}};
    return Base64Url::encode(SettingsDocument::compactText(look));
}

std::string LookLink::link(const std::string& base, const Json& sections, const Json& defaults) {
    return base + "#" + std::string(fragmentKey) + encode(sections, defaults);
}

void LookLink::applyValue(Json& node, const Json& value) {
    const Json* type = typeOf(node);
    // A text such as "0.5" for a float becomes the number 0.5; text that spells no number is
    // stored as it stands and left to the repair.
    auto number = value.is_string() ? JsonReader::parseDecimal(value.get_ref<const std::string&>()) : std::nullopt;
    if (JsonReader::equals(type, "float") && number)
        node["current"] = *number;  // kept as the number it spells, so the link's look reads as the app's own
    else if (JsonReader::equals(type, "float") || JsonReader::equals(type, "bool") || JsonReader::equals(type, "color"))
        node["current"] = value;
    else if (JsonReader::equals(type, "list"))
        // A name picks its option; anything else is matched as a value, the nearest one winning.
        node["current"] = value.is_string() ? Json{{"name", value}} : Json{{"value", value}};
    else if (JsonReader::equals(type, "imageList"))
        node["current"] = Json{{"index", value}};
}

std::string_view LookLink::payloadOf(std::string_view link) {
    auto hash = link.find('#');
    // Without a '#' the whole text is searched, so "look=abc" works as well as a full address; a
    // '&' ends the payload.
    std::string_view fragment = hash == std::string_view::npos ? link : link.substr(hash + 1);
    // The fragment may carry other members ("a=1&look=...").
    while (!fragment.empty()) {
        auto end = fragment.find('&');
        std::string_view member = fragment.substr(0, end);
        if (member.substr(0, fragmentKey.size()) == fragmentKey) return member.substr(fragmentKey.size());
        if (end == std::string_view::npos) break;
        fragment.remove_prefix(end + 1);
    }
    // A bare payload, as someone may copy it out of a link; an address without a fragment holds none.
    bool bare = hash == std::string_view::npos && link.find_first_of("/:=") == std::string_view::npos;
    // None of '/', ':' and '=' occurs in unpadded base64url, so a text holding one is taken for an
    // address or another member, not a payload.
    return bare ? link : std::string_view();
}

std::variant<Json, LookLink::Fault> LookLink::decode(std::string_view link, const Json& defaults) {
    if (link.size() > maxLength) return Fault::tooLong;
    std::string_view payload = payloadOf(link);
    if (payload.empty()) return Fault::noLook;
    auto text = Base64Url::decode(payload);
    if (!text) return Fault::badBase64;
    auto look = SettingsDocument::parseObject(*text);
    if (!look) return Fault::badJson;
    const Json* v = JsonReader::member(&*look, "v");
    // The integer test comes before get, which throws on a text or an object; a version written as
    // 1.0 is refused too.
    if (!v || !v->is_number_integer() || v->get<long long>() != version) return Fault::wrongVersion;
    const Json* changed = JsonReader::member(&*look, "s");
    if (!changed || !changed->is_object()) return Fault::badJson;

    Json sections = defaults.is_object() ? defaults : Json::object();
    for (const auto& [sectionName, values] : changed->items()) {
        auto section = sections.find(sectionName);
        if (section == sections.end() || !section->is_object()) continue;  // not a section of this app
        for (const auto& [name, value] : JsonReader::members(&values).items()) {
            // Parameters are looked up, never created, so a name the defaults lack changes
            // nothing.
            auto node = section->find(name);
            if (node != section->end() && node->is_object()) applyValue(*node, value);
        }
    }
    ParameterRepair::repair(sections, defaults.is_object() ? defaults : Json::object());
    return sections;
}
