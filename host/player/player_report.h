// The player's account of a run for people: the counts line, the claimed
// score beside the computed one, and the report file that lists, one line
// each, every record not played, every QSO the module refused without a line
// of its own, every QSO it held already, and every frequency not read as
// written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/player/player_run.h"

namespace stats::player {

// The number after `label` and a tab at the start of a line of the module's
// summary ("Total", "Score"); -1 when there is no such line.
int SummaryNumber(std::string_view summary, std::string_view label);

// "Records: N, accepted: A, refused: R, not played: S (stored by the module: T)\r\n"
std::string CountsLine(const PlayerRun& run);

// A Cabrillo log's claimed score beside the module's,
// "Claimed score: claimed 1957, computed 1957\r\n"; empty for ADIF.
std::string ClaimedScoreLine(const PlayerRun& run);

// Texts the module could not take as written: "Sent to the module as '?',
// beyond its code page (Windows-1251): 3 characters in 2 records\r\n"; empty
// when there were none.
std::string ReplacedCharsLine(const PlayerRun& run);

// The stored QSOs by mode, since the summary's columns are CW and SSB only:
// "PSK: 32 (CW 184 + SSB 112 + PSK 32 = 328 stored)\r\n"; empty when every
// stored QSO is CW or SSB.
std::string ModesLine(const PlayerRun& run);

// The report file's name: the Cabrillo file's base name (the module's rule
// for the own call) followed by "-player.txt", so it stands beside it.
std::string ReportFileName(std::string_view ownCall);

// The contest page's file beside it: CALL-report.html.
std::string PageFileName(std::string_view ownCall);

// The report file's head: the run and its counts, down to the line before
// the records it lists. Windows line ends.
std::string ReportHead(const PlayerRun& run);

// The report's line for one record; empty when the report does not list it.
std::string ReportLine(const RecordAccount& record);

// The whole report of a run whose records are at hand (a small log).
std::string ReportText(const PlayerRun& run, const std::vector<RecordAccount>& records);

// What the console says of the report file: its name and what it lists.
std::string ReportMention(const PlayerRun& run);

} // namespace stats::player
