// What AddData0's answer says about one QSO. The module answers only 1 or 0;
// which refusal a 0 was shows in its rejected-QSO file (a line, or none),
// and whether a 1 stored the QSO or found it held already shows in the QSOs
// it accepted before, compared as the module compares its records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/player/fingerprint.h"
#include "host/player/record_account.h"

namespace stats::player {

// The region the module's rule gives the QSO: that of the worked call when
// the country prefix is the home country's; empty for another country and
// for a home-country call that names no region.
std::string RegionOf(const PlayedQso& qso);

// The reason at the end of a line of the rejected-QSO file ("No contest
// mode", "No RX number"); the whole line, trimmed, when it ends otherwise.
std::string ReasonOfLine(std::string_view line);

class AnswerAccount {
  public:
    // Sets the outcome and reason of a played record from AddData0's answer
    // and the text the call added to the rejected-QSO file (empty for none).
    // False when the module refused, without a line, a QSO its rules store:
    // it failed to take it (out of memory, or its rejected-QSO file cannot
    // be written), and the record is marked not played, with that reason.
    bool Take(const PlayedQso& qso, int answer, std::string_view newLines, RecordAccount& record);

  private:
    // Every QSO accepted so far, as the fingerprint of the record the module
    // keeps of it (every field the module's record equality compares), with
    // the number of the record that brought it.
    std::unordered_map<Fingerprint, std::size_t, FingerprintHash> accepted_;
};

} // namespace stats::player
