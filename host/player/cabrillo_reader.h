// A reader of Cabrillo logs, versions 2.0 and 3.0: lines "TAG: value" from
// START-OF-LOG: to END-OF-LOG:, one QSO: line a QSO. Each QSO line goes back
// to the arguments the host passed for it, so that a log the module wrote
// (or any Velmora log) can be played and its claimed score checked.
#pragma once

#include <string_view>

#include "host/player/log_entry.h"

namespace stats::player {

// True when the first line that is not blank begins with START-OF-LOG:.
bool IsCabrillo(std::string_view bytes);

// The QSO lines in the Velmora column order, separated by blanks:
//   frequency (kHz), mode, date (YYYY-MM-DD), time (HHMM), own call,
//   report sent, exchange sent, worked call, report received, exchange
//   received, and in 3.0 perhaps a transmitter number.
// The frequency's band comes from the band plan; a frequency that lies in
// no band as kHz is tried as MHz (3.0 names the VHF bands 50, 144, 432).
// The mode maps by CabrilloHostMode, the country prefix comes from the
// worked call (CountryPrefixOfCall). A line that cannot be read is an entry
// that is not playable, with its reason. CALLSIGN: gives the own call,
// CLAIMED-SCORE: the claimed score; X-QSO: lines, which the log robot leaves
// out of the score, are not played. Nothing stops the reading.
InputLog ReadCabrillo(std::string_view bytes);

} // namespace stats::player
