// The local date and time, as whole seconds since the epoch and as text the preference store keeps.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

class LocalDateTime {
public:
    static std::int64_t nowSeconds();
    // "YYYY-MM-DD HH:MM:SS" in local time.
    static std::string format(std::int64_t secondsSinceEpoch);
    // "YYYY-MM-DD HH-MM-SS" in local time: format() as file names may hold it everywhere (no colon).
    static std::string fileStamp(std::int64_t secondsSinceEpoch);
    // The inverse of format(); nothing for text that does not match.
    static std::optional<std::int64_t> parse(const std::string& text);
};
