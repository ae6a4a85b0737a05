/*
 * Turns bytes into URL-safe Base64 text and back. Both directions shift new bits into an
 * accumulator from the right and take finished groups off its upper end, while count holds how
 * many bits still wait. Bits already used are not cleared; the masks hide them until they shift
 * out.
 */
#include "platform/sys/Base64Url.h"

namespace {
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int sextet(char c) {
    auto at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}
}  // namespace

std::string Base64Url::encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    unsigned bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += alphabet[(bits >> count) & 63];
        }
    }
    // One leftover byte leaves 2 bits here, two leave 4; zeros fill the group on the right, so the
    // single byte 0xFF encodes as "_w".
    if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
    return out;
}

std::optional<std::string> Base64Url::decode(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    if (text.size() % 4 == 1) return std::nullopt;  // one character alone carries no whole byte
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int value = sextet(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}
