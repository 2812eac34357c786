// The own callsign as the module gets it: it names the module's files, so
// only a text that can be a callsign will do.
#pragma once

#include <string>

namespace stats::player {

// Trims blanks and upper-cases `call`. False, with what is wrong in
// `problem`, when it is empty or holds anything but A-Z, 0-9 and '/'.
bool NormalizeOwnCall(std::string& call, std::string& problem);

} // namespace stats::player
