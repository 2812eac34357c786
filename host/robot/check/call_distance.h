// How far apart two calls are, for telling a busted call from another
// station: the Damerau-Levenshtein distance (optimal string alignment).
#pragma once

#include <string_view>

namespace stats::robot {

// Any distance above `cap` is returned as cap + 1.
int CallDistance(std::string_view a, std::string_view b, int cap = 2);

} // namespace stats::robot
