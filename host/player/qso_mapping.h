// From an ADIF record to the arguments that the host passes to AddData0 for
// one QSO, or to the reason why the record cannot be played.
#pragma once

#include <stdexcept>
#include <string>

#include "host/player/adif_reader.h"
#include "host/player/log_entry.h"

namespace stats::player {

// What the host's arguments get:
//   CALL -> worked callsign; QSO_DATE and TIME_ON (HHMM or HHMMSS) -> date-time;
//   MODE and SUBMODE -> mode (AdifHostMode); RST_SENT, RST_RCVD -> reports;
//   STX_STRING, else STX -> exchange sent; SRX_STRING, else SRX -> exchange
//   received; DXCC, else the callsign -> country prefix (CountryPrefix);
//   BAND in lower case, else the band of FREQ -> band;
//   FREQ in MHz -> Hz. When that gives no frequency of the band, FREQ is
//   tried as kHz and as Hz, and the reading that fits the band is taken,
//   with a note; when none fits, the frequency is 0, with a note.
// Not playable, with the reason: no CALL, no valid QSO_DATE or TIME_ON,
// neither a BAND nor a FREQ that lies in a band.
LogEntry MapAdifRecord(const AdifRecord& record);

// A record that cannot be played; the message names the record.
class MappingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The host's arguments of a playable record; MappingError for any other.
PlayedQso MapQso(const AdifRecord& record);

// The own callsign of a log: the first STATION_CALLSIGN of its records,
// else the first OPERATOR; empty when it has neither.
std::string OwnCallOf(const AdifLog& log);

} // namespace stats::player
