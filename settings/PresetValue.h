// The stored form of a preset's values: only what differs from the built-in sections, member by
// member of each parameter node, so thousands of presets stay small (a few dozen bytes each
// instead of a whole document). Presets saved by earlier versions hold complete copies; expanding
// either form over the built-in sections gives the complete values. The menu compacts when it
// saves a preset and expands when one is chosen. Plain functions of their arguments; any thread.
#pragma once
#include <nlohmann/json.hpp>

class PresetValue {
public:
    using Json = nlohmann::ordered_json;

    // `sections` (a live "sections" object) without what equals `defaults` (the built-in sections).
    static Json compact(const Json& sections, const Json& defaults);
    // `defaults` with a stored preset value laid over it, member by member of each parameter.
    static Json expand(const Json& value, const Json& defaults);
};
