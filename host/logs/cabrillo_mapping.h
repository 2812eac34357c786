// From a Cabrillo QSO line to the arguments the host passed for it, so that
// a log the module wrote (or any Velmora log) can be played and its claimed
// score checked.
#pragma once

#include <cstddef>

#include "host/logs/cabrillo_reader.h"
#include "host/logs/log_entry.h"

namespace stats::logs {

// The mode maps by CabrilloHostMode, the band comes from the frequency (or
// the band a 3.0 log names), the country prefix from the worked call
// (CountryPrefixOfCall). A line that cannot be read, and an X-QSO: line,
// give an entry that is not playable, with its reason. `number` counts the
// QSO lines of the file from 1.
LogEntry MapCabrilloQso(const CabrilloLine& line, std::size_t number);

} // namespace stats::logs
