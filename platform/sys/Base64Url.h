// Base64 with the URL-safe alphabet ("-" and "_", no padding written), for data that travels inside
// a link: shared looks ride in a URL's fragment. Plain functions of their arguments; any thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class Base64Url {
public:
    static std::string encode(std::string_view bytes);
    // The bytes, or nothing when the text holds a character outside the alphabet, a stray "=", or a
    // length no encoding has. Trailing "=" padding is accepted, as some tools add it.
    static std::optional<std::string> decode(std::string_view text);
};
