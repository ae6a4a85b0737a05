/*
 * Converts between epoch seconds and local wall-clock text through the C time functions, so the
 * result depends on the time zone in force.
 */
#include "platform/sys/LocalDateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

std::int64_t LocalDateTime::nowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string LocalDateTime::format(std::int64_t secondsSinceEpoch) {
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

std::string LocalDateTime::fileStamp(std::int64_t secondsSinceEpoch) {
    std::string stamp = format(secondsSinceEpoch);
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    return stamp;
}

std::optional<std::int64_t> LocalDateTime::parse(const std::string& text) {
    std::tm local{};
    // Catches trailing text: the seventh conversion succeeds only if something follows the
    // seconds, and the count is then 7 instead of 6.
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &rest) != 6)
        return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // Lets mktime work out whether daylight saving applies; the zero from initialisation would
    // claim that it does not.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(t);
}
