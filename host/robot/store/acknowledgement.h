// What the robot read of one submitted log, as the participant sees it at
// once: the header, the QSO lines, the claimed beside the computed score and
// every line it could not read; or why the log was refused as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/logs/cabrillo_reader.h"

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

// Reads one log as received. Never throws for what the bytes hold.
Acknowledgement Acknowledge(std::string_view rawBytes, const std::string& sourceName);

// A submitted log read whole, its texts in UTF-8, decoded as DecodeLogText
// says. The acknowledgement and the check read a log through this alike.
logs::CabrilloLog ReadSubmittedLog(std::string_view rawBytes);

// The text of a log's CALLSIGN: as the store keys it: trimmed, upper case.
std::string StationKey(std::string_view call);

} // namespace stats::robot
