// From an ADIF record to the arguments that the host passes to AddData0 for
// one QSO, or to the reason why the record cannot be played.
#pragma once

#include <stdexcept>
#include <string>

#include "host/logs/adif_reader.h"
#include "host/logs/log_entry.h"
#include "host/logs/text_encoding.h"

namespace stats::logs {

// What the host's arguments get:
//   CALL -> worked callsign; QSO_DATE and TIME_ON (HHMM or HHMMSS) -> date-time;
//   MODE and SUBMODE -> mode (AdifHostMode); RST_SENT, RST_RCVD -> reports;
//   STX, else STX_STRING -> exchange sent; SRX, else SRX_STRING -> exchange
//   received, where a text that begins with a report (3 digits, 2 for SSB)
//   and then a number gives the number, and the report when RST_SENT or
//   RST_RCVD is missing; DXCC, else the callsign -> country prefix;
//   BAND in lower case, else the band of FREQ -> band;
//   FREQ in MHz -> Hz. When that gives no frequency of the band, FREQ is
//   tried as kHz and as Hz, and the reading that fits the band is taken,
//   with a note; when none fits, the frequency is 0, with a note.
// Not playable, with the reason: no CALL, no valid QSO_DATE or TIME_ON,
// neither a BAND nor a FREQ that lies in a band.
// The record's data are in `encoding`; the entry's record texts come out in
// UTF-8, the host's in Windows-1251 (see PlayedQso).
LogEntry MapAdifRecord(const AdifRecord& record, TextEncoding encoding = TextEncoding::kCp1251);

// A record that cannot be played; the message names the record.
class MappingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The host's arguments of a playable record; MappingError for any other.
PlayedQso MapQso(const AdifRecord& record);

// The own callsign of a log: STATION_CALLSIGN, else OPERATOR, else
// MY_CALL, each looked for in the header, then in the first record; blanks
// trimmed, in upper case. Empty when the log names none.
std::string OwnCallOf(const std::vector<AdifField>& header, const AdifRecord* firstRecord);
std::string OwnCallOf(const AdifLog& log);

} // namespace stats::logs
