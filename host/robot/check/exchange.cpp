/*
 * Normalises exchange texts so that all-digit fields compare as numbers, both text against text
 * and as packed 64-bit keys that the matching stages can compare cheaply.
 */
#include "host/robot/check/exchange.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace stats::robot {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool SameExchange(std::string_view a, std::string_view b) {
    if (AllDigits(a) && AllDigits(b)) {
        // find_first_not_of gives npos for a field of only zeros, so the clamp to size strips
        // every digit; "0123" becomes "123".
        a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
        b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    }
    return a == b;
}

std::uint64_t ExchangeKey(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (AllDigits(text)) {
        text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    }
    constexpr std::uint64_t kPresent = std::uint64_t{1} << 62;
    // Up to 7 bytes are packed into the low 56 bits with the length above them and bit 62 set, so
    // a non-empty key is never 0. A longer text gets a hash shifted right by 2, which frees the
    // top two bits for the tags.
    if (text.size() <= 7) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data(), text.size());
        return kPresent | (static_cast<std::uint64_t>(text.size()) << 56) | bytes;
    }
    return kLongExchange | kPresent | (std::hash<std::string_view>()(text) >> 2);
}

} // namespace stats::robot
