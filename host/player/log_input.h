// A log file as the player plays it, whatever its format: a Cabrillo log
// (it begins with START-OF-LOG:) or an ADIF file.
#pragma once

#include <string_view>

#include "host/player/log_entry.h"

namespace stats::player {

// Throws AdifError for a file that is neither a Cabrillo log nor readable
// ADIF; a record that cannot be played is an entry with its reason.
InputLog ReadLog(std::string_view bytes);

} // namespace stats::player
