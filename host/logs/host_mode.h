// The host's mode names for the modes logs write. The module counts "CW",
// "SSB" and "BPSK63"; any other name reaches it as written, and it refuses
// the QSO with a line in the rejected-QSO file.
#pragma once

#include <string>
#include <string_view>

namespace stats::logs {

// ADIF's MODE and SUBMODE, letter case aside: CW gives "CW"; SSB (any
// submode) and ADIF 2's USB and LSB give "SSB"; PSK with submode PSK63 or
// BPSK63, and ADIF 2's PSK63, give "BPSK63"; any other mode comes as its
// submode, else as its mode.
std::string AdifHostMode(std::string_view mode, std::string_view submode);

// A Cabrillo mode code, letter case aside: CW gives "CW", PH "SSB", PM and
// DG "BPSK63", RY "RTTY"; any other code comes as written.
std::string CabrilloHostMode(std::string_view code);

} // namespace stats::logs
