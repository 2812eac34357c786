// What the robot read of one submitted log, as the participant sees it at
// once: the header, the QSO lines, the claimed beside the computed score and
// every line it could not read; or why the log was refused as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/logs/cabrillo_reader.h"
#include "host/robot/check/check_types.h"

namespace stats::robot {

// One header line "TAG: value" as written (SOAPBOX and X- tags included).
struct HeaderTag {
    std::size_t line = 0; // 1 = the file's first line
    std::string tag;      // upper case, as the reader compares it
    std::string value;    // trimmed, in UTF-8
};

// A line the robot could not read; the rest of the log still counts.
struct LineProblem {
    std::size_t line = 0; // 1 = the file's first line
    std::string reason;   // in UTF-8
};

struct Acknowledgement {
    std::string sourceName; // the file name or upload name given
    // Empty when the log was read; else why it was refused as a whole (not
    // Cabrillo, no CALLSIGN:, an unreadable file), and nothing was stored.
    std::string refusal;
    std::string call;     // CALLSIGN: trimmed, in upper case: the station's key
    std::string category; // CATEGORY: (2.0), else the CATEGORY-* tags joined by blanks
    // Where the log is ranked: the contest's category it names (kOtherCategory:
    // none of them, ranked among the other categories), a checklog (never
    // ranked), or another contest's log (ranked among the other categories).
    int categoryIndex = kOtherCategory;
    bool checklog = false;
    std::string contest;     // CONTEST: as written
    std::string contestName; // the contest's name it was compared with
    bool otherContest = false;
    std::vector<HeaderTag> header;
    std::size_t qsoLines = 0;  // QSO: lines, readable or not
    std::size_t xQsoLines = 0; // X-QSO: lines, which never count for their log
    std::string claimed;       // CLAIMED-SCORE: as written; empty when none
    long long computed = 0;    // the contest's score over this log alone
    std::vector<LineProblem> problems;

    // Filled by the store once the log is committed.
    long long logId = 0;
    std::string receivedAt;       // UTC, "YYYY-MM-DD HH:MM:SS"
    bool replacedEarlier = false; // the station had a counting log before

    bool Refused() const { return !refusal.empty(); }
};

// The lines that share one reason: a log with a fault on 300 lines says it
// once.
struct ProblemGroup {
    std::string reason;
    std::vector<std::size_t> lines; // ascending
};

// The problems grouped by reason, in the order of each reason's first line.
std::vector<ProblemGroup> GroupProblems(const std::vector<LineProblem>& problems);

// Line numbers as a short list: "3, 5, 7-9".
std::string LineNumbers(const std::vector<std::size_t>& lines);

// The longest call a station can be stored under: it names the station's
// files and web address.
constexpr std::size_t kLongestCall = 20;

// Reads one log as received. Never throws for what the bytes hold.
// `contestName` is the CONTEST: a ranked log names (case ignored).
Acknowledgement Acknowledge(std::string_view rawBytes, const std::string& sourceName,
                            std::string_view contestName = kCabrilloContest);

// What the acknowledgement says of where the log is ranked, one sentence:
// the contest's category it was read as, or that it goes among the other
// categories as written, or is a checklog; empty for a refused log.
std::string CategoryNote(const Acknowledgement& ack);
// The results table the log goes to: a contest category's key
// ("individual-1"), "other" or "checklog".
std::string_view RankedIn(const Acknowledgement& ack);
// The warning for a log of another contest; empty when there is none.
std::string ContestWarning(const Acknowledgement& ack);

// The text of a log's CALLSIGN: as the store keys it: trimmed, upper case.
std::string StationKey(std::string_view call);

} // namespace stats::robot
