// The player's exit status, one value for each way a run can end, so that a
// script can tell them apart. --help and the README list them.
#pragma once

namespace stats::player {

constexpr int kExitPlayed = 0;      // every file the run names was written
constexpr int kExitUsage = 1;       // wrong options, a bad own call, no folder to work in
constexpr int kExitBadLog = 2;      // the log cannot be read
constexpr int kExitNoModule = 3;    // Stats.dll cannot be loaded or lacks an export
constexpr int kExitOutOfMemory = 4; // the module (or the player) ran out of memory
constexpr int kExitCannotWrite = 5; // an output file cannot be written

} // namespace stats::player
