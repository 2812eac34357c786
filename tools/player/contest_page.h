// The contest page: one self-contained HTML page about a played log (the
// station, the module's summary, regions by band, QSOs per round, modes,
// repeats in a round and every record that did not count), for a contester
// to look at after the contest. It is built from what the player read and
// what the module answered; no score is worked out anew.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/ole_date_time.h"

namespace stats::player {

// What became of one record of the log.
enum class QsoOutcome {
    kNotPlayed,       // the player could not make a QSO of it; `reason` says why
    kAccepted,        // AddData0 answered 1 and the module stored the QSO
    kRefusedWithLine, // AddData0 answered 0 and wrote a line to the rejected-QSO file,
                      // whose reason is `reason`
    kRefusedNoRegion, // AddData0 answered 0 without a line: a home-country call that
                      // names no region
    kAlreadyHeld,     // AddData0 answered 1 for a QSO the module held already
};

// One record of the log. Texts are the log's bytes (Windows-1251).
struct PageQso {
    std::size_t number = 0; // from 1, in file order
    std::string call;
    COleDateTime time{0.0, COleDateTime::invalid}; // UTC; not valid when the record has none
    std::string timeAsWritten; // the date and time as the log writes them, shown when
                               // `time` is not valid
    std::string band;          // the host's band name, empty when none
    std::string mode;          // the host's mode name
    unsigned int freqHz = 0;   // 0: none
    std::string name;          // the operator's name the log gives, if any
    QsoOutcome outcome = QsoOutcome::kAccepted;
    std::string reason; // why it did not count: needed for kNotPlayed and kRefusedWithLine;
                        // for kRefusedNoRegion and kAlreadyHeld the page says it itself
                        // when this is empty
    std::string region; // for a stored home-country QSO: the code the module gave it
};

struct ContestPageInput {
    std::string ownCall; // Windows-1251, as passed to ResetStats0
    std::string logFile; // the file played, as the user named it (Windows-1251)
    bool cabrillo = false;
    std::string claimedScore;  // a Cabrillo log's CLAIMED-SCORE as written; empty when none
    std::string summaryText;   // GetResult0's text, byte for byte
    int score = 0;             // GetResult0's score; -1 after a report, when the page takes
                               // the summary's Score line instead
    std::vector<PageQso> qsos; // every record of the log, in file order
};

// The page in UTF-8. The same input gives the same bytes.
std::string RenderContestPage(const ContestPageInput& input);

} // namespace stats::player
