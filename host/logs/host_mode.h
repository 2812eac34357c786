// The host's mode names for the modes logs write, by the contest's mode table
// (rules/modes.h); any other name reaches the module as written, and it
// refuses the QSO with a line in the rejected-QSO file.
#pragma once

#include <string>
#include <string_view>

namespace stats::logs {

// ADIF's MODE and SUBMODE, letter case aside, by the table's ADIF names
// (today CW; SSB with any submode, USB and LSB give "SSB"; PSK with submode
// PSK63 or BPSK63, and PSK63, give "BPSK63"); any other mode comes as its
// submode, else as its mode.
std::string AdifHostMode(std::string_view mode, std::string_view submode);

// A Cabrillo mode code, letter case aside: the first contest mode with that
// code (CW, PH, PM and DG today give "CW", "SSB", "BPSK63"), RY "RTTY"; any
// other code comes as written.
std::string CabrilloHostMode(std::string_view code);

} // namespace stats::logs
