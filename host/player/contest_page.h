// The contest page: one self-contained HTML page about a played log (the
// station, the module's summary, regions by band, QSOs per round, modes,
// repeats in a round and every record that did not count), for a contester
// to look at after the contest. It is built from what the player read and
// what the module answered; no score is worked out anew.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/player/player_run.h"

namespace stats::player {

// The page in UTF-8. The same input gives the same bytes.
std::string RenderContestPage(const PlayerRun& run);

} // namespace stats::player
