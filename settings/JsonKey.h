// One step of a walk through the settings document: a member name or an array position.
// Readers and writers take a walk as a braced list, e.g. {"sections", "Fluid", "Resolution", "all", 2},
// so a call site reads like the path it names.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class JsonKey {
public:
    JsonKey(const char* name) : memberName(name), position(0), byName(true) {}
    JsonKey(std::string_view name) : memberName(name), position(0), byName(true) {}
    JsonKey(const std::string& name) : memberName(name), position(0), byName(true) {}
    JsonKey(int index) : position(index < 0 ? npos : static_cast<std::size_t>(index)), byName(false) {}
    JsonKey(std::size_t index) : position(index), byName(false) {}

    bool isName() const { return byName; }
    std::string_view name() const { return memberName; }
    std::size_t index() const { return position; }  // npos for a negative position (never inside an array)

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::string_view memberName;  // views the caller's text; a JsonKey lives only for one call
    std::size_t position;
    bool byName;
};
