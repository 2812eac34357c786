// How far apart two calls are, for telling a busted call from another
// station: the Damerau-Levenshtein distance (optimal string alignment).
#pragma once

#include <cstdint>
#include <string_view>

namespace stats::robot {

// Any distance above `cap` is returned as cap + 1.
int CallDistance(std::string_view a, std::string_view b, int cap = 2);

// The characters a call holds, a bit each (folded into 64): a quick test
// before CallDistance. One edit changes at most two bits (a substitution
// takes one character away and brings another), so calls whose letters
// differ in more than twice `cap` bits are further apart than `cap`.
std::uint64_t CallLetters(std::string_view call);
inline bool MayBeWithin(std::uint64_t lettersA, std::uint64_t lettersB, int cap = 2) {
    return __builtin_popcountll(lettersA ^ lettersB) <= 2 * cap;
}

} // namespace stats::robot
