// Adding a reported QSO to the log, and taking one out again.
#pragma once

#include <string>
#include <string_view>

#include "log/qso_log.h"
#include "log/qso_report.h"
#include "log/ubn_file.h"
#include "rules/modes.h"

namespace stats {

// The region a QSO's record holds: for a home-country call the code its
// callsign names, upper-cased and trimmed; empty for another country. False
// when a home-country call names no region, which refuses the QSO.
bool RegionOfQso(const QsoReport& qso, std::string& region);

// The record a QSO becomes, as views of the report's texts; the region is
// left to the caller.
QsoFields FieldsOfQso(const QsoReport& qso);

// 1 when the QSO is stored now or an equal record is stored already; 0 when it
// is refused: a mode the contest does not count (IsContestMode) or a missing exchange (a line in
// the UBN file), or a home-country callsign without a region (silently, after its band has been
// entered).
int AddQso(QsoLog& log, BandList& bands, UbnFile& ubn, const QsoReport& qso);

// Removes the earliest record with the QSO's call, mode and band. 0 when an
// exchange is missing, else 1, whether or not a record was removed.
int RemoveQso(QsoLog& log, const QsoReport& qso);

} // namespace stats
