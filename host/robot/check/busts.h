// Busted calls: lines left unmatched whose logged call is near the call of a
// station that holds an unmatched line of the same QSO. A bust needs
// evidence: the exchanges agree (both ways, or one way with nothing to
// compare the other), so that in a field of calls a few edits apart a
// coincidence is no bust. Double busts, where each side logged the other's
// call wrong, are found too.
#pragma once

#include <cstdint>
#include <vector>

#include "host/robot/check/contest_lines.h"
#include "host/robot/check/matching.h"

namespace stats::robot {

// The largest edit distance between a logged call and the call meant.
constexpr int kBustDistance = 2;

// Ties the unmatched lines that are busts of each other: by band and mode,
// then time, so that the search stays near linear in the lines.
void FindBusts(const ContestLines& lines, const CheckRules& rules,
               const std::vector<std::int64_t>& times, Links& links);

} // namespace stats::robot
