/*
 * Builds the lines of a run for people from a PlayerRun: the counts, claimed against computed
 * score, replaced characters and the PSK breakdown, plus the report file's head and its per-record
 * lines. SummaryNumber pulls Score and Total out of the module's summary text for these lines.
 * Every line ends in CRLF. Lines with nothing to say come back empty, so callers concatenate them
 * without checks.
 */
#include "host/player/player_report.h"

#include "base/file_names.h"
#include "rules/modes.h"

namespace stats::player {
namespace {

constexpr const char* kEnd = "\r\n";

// The outcome's wording, followed by its mapping or refusal reason, with any frequency note
// appended after "; ".
std::string WhatHappened(const RecordAccount& record) {
    std::string what;
    switch (record.outcome) {
    case RecordOutcome::kNotPlayed:
        what = "not played: " + record.reason;
        break;
    case RecordOutcome::kAccepted:
        what = "accepted";
        break;
    case RecordOutcome::kRefusedWithLine:
        what = "refused with a line: " + record.reason;
        break;
    case RecordOutcome::kRefusedNoRegion:
        what = "refused without a line: " + record.reason;
        break;
    case RecordOutcome::kAlreadyHeld:
        what = "already held: " + record.reason;
        break;
    }
    if (!record.freqNote.empty()) {
        what += "; " + record.freqNote;
    }
    return what;
}

// Blank fields get placeholders, e.g. record 7 (offset 1234)  (no call)  20240217 1203  not
// played: no CALL.
std::string RecordLine(const RecordAccount& record) {
    return "record " + std::to_string(record.number) + " (" + record.place + ")  " +
           (record.call.empty() ? std::string("(no call)") : record.call) + "  " +
           (record.timeAsWritten.empty() ? std::string("(no date)") : record.timeAsWritten) + "  " +
           WhatHappened(record) + kEnd;
}

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

int SummaryNumber(std::string_view summary, std::string_view label) {
    // Scans the text line by line. A line counts only when it starts with the exact label followed
    // at once by a tab, so "Totals" never matches "Total".
    for (std::size_t at = 0; at < summary.size();) {
        std::size_t end = summary.find('\n', at);
        end = end == std::string_view::npos ? summary.size() : end;
        const std::string_view line = summary.substr(at, end - at);
        // This steps past the newline. A trailing '\r' stays in the line, but it only ends the
        // digits.
        at = end + 1;
        if (line.size() <= label.size() || line.substr(0, label.size()) != label ||
            line[label.size()] != '\t') {
            continue;
        }
        std::size_t i = label.size() + 1;
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        // A minus sign, or no digit after the spaces, gives -1, the same as a missing line.
        const bool negative = i < line.size() && line[i] == '-';
        i += negative ? 1 : 0;
        if (i == line.size() || line[i] < '0' || line[i] > '9') {
            return -1;
        }
        long long value = 0;
        // Reading stops once the value reaches 10^12, which keeps it inside long long. Anything
        // above 2147483647 then gives -1, so "Score\t 3000000000" yields -1.
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && value < 1000000000000; ++i) {
            value = value * 10 + (line[i] - '0');
        }
        return negative || value > 0x7FFFFFFF ? -1 : static_cast<int>(value);
    }
    return -1;
}

std::string CountsLine(const PlayerRun& run) {
    const OutcomeCounts& c = run.tally.Counts();
    // A negative stored count means GetResult0's text had no usable Total line.
    const std::string stored = run.stored >= 0
                                   ? "stored by the module: " + std::to_string(run.stored)
                                   : std::string("the summary gives no Total");
    return "Records: " + std::to_string(c.records) + ", accepted: " + std::to_string(c.accepted) +
           ", refused: " + std::to_string(c.refused) +
           ", not played: " + std::to_string(c.notPlayed) + " (" + stored + ")" + kEnd;
}

std::string ReplacedCharsLine(const PlayerRun& run) {
    const OutcomeCounts& c = run.tally.Counts();
    if (c.replacedChars == 0) {
        return std::string();
    }
    return "Sent to the module as '?', beyond its code page (Windows-1251): " +
           Plural(static_cast<int>(c.replacedChars), "character", "characters") + " in " +
           Plural(c.recordsWithReplacedChars, "record", "records") + kEnd;
}

std::string ClaimedScoreLine(const PlayerRun& run) {
    if (run.kind != LogKind::kCabrillo) {
        return std::string();
    }
    const std::string computed =
        run.score >= 0 ? std::to_string(run.score) : std::string("none (no Score line)");
    if (run.claimedScore.empty()) {
        return std::string("Claimed score: none in the log, computed ") + computed + kEnd;
    }
    // Compared as text, so a claimed "01957" or "1,957" counts as differing from a computed 1957.
    const bool same = run.score >= 0 && run.claimedScore == std::to_string(run.score);
    return "Claimed score: claimed " + run.claimedScore + ", computed " + computed +
           (same ? "" : ": they differ") + kEnd;
}

// Sums each mode's per-band counts into its contest mode's group.
std::string ModesLine(const PlayerRun& run) {
    int cw = 0;
    int ssb = 0;
    int other = 0;
    for (const auto& [name, perBand] : run.tally.Modes()) {
        int stored = 0;
        for (const int count : perBand) {
            stored += count;
        }
        // The columns of the module's summary: the CW and the phone group.
        const ContestMode* mode = FindContestMode(name);
        // A mode FindContestMode does not know is counted in the PSK group.
        const ModeGroup group = mode != nullptr ? mode->group : ModeGroup::Psk;
        cw += group == ModeGroup::Cw ? stored : 0;
        ssb += group == ModeGroup::Phone ? stored : 0;
        other += group == ModeGroup::Psk ? stored : 0;
    }
    // Empty when no PSK-group QSO is stored, since the summary's CW and SSB columns then cover
    // every stored QSO.
    if (other == 0) {
        return std::string();
    }
    // The PSK group is the one other the module stores.
    return "PSK: " + std::to_string(other) + " (CW " + std::to_string(cw) + " + SSB " +
           std::to_string(ssb) + " + PSK " + std::to_string(other) + " = " +
           std::to_string(cw + ssb + other) + " stored)" + kEnd;
}

std::string ReportFileName(std::string_view ownCall) {
    return CabrilloFileBase(ownCall) + "-player.txt";
}

std::string PageFileName(std::string_view ownCall) {
    return CabrilloFileBase(ownCall) + "-report.html";
}

std::string ReportHead(const PlayerRun& run) {
    const OutcomeCounts& c = run.tally.Counts();
    std::string text = "Stats player: own call " + run.ownCall + ", log " + LogFileName(run) +
                       (run.kind == LogKind::kCabrillo ? " (Cabrillo)" : " (ADIF)") + kEnd;
    text += CountsLine(run);
    text += ClaimedScoreLine(run);
    text += ReplacedCharsLine(run);
    // The refused-with-a-line sentence appears only when there are such QSOs. The blank line then
    // separates the totals from the breakdown of what the report lists.
    if (c.refusedWithLine > 0) {
        text += "Refused with a line of their own: " +
                Plural(c.refusedWithLine, "QSO, in ", "QSOs, in ") + UbnFileName(run.ownCall) +
                kEnd;
    }
    text += kEnd;
    text += "Not played: " + std::to_string(c.notPlayed) +
            ", refused without a line: " + std::to_string(c.refusedNoRegion) +
            ", already held: " + std::to_string(c.alreadyHeld) +
            ", frequency not read as written: " + std::to_string(c.freqNotes) + kEnd;
    return text;
}

std::string ReportLine(const RecordAccount& record) {
    // ListedInReport decides which records get a line. Accepted ones without a note, for instance,
    // leave nothing.
    return ListedInReport(record) ? RecordLine(record) : std::string();
}

std::string ReportText(const PlayerRun& run, const std::vector<RecordAccount>& records) {
    std::string text = ReportHead(run);
    for (const RecordAccount& record : records) {
        text += ReportLine(record);
    }
    return text;
}

std::string ReportMention(const PlayerRun& run) {
    // Uses the tally's listed count, so the mention matches the report without holding its
    // records.
    const int listed = run.tally.Counts().listedInReport;
    return "Player's report: " + ReportFileName(run.ownCall) + " (" +
           (listed == 0 ? std::string("nothing to list") : Plural(listed, "record", "records")) +
           ")" + kEnd;
}

} // namespace stats::player
