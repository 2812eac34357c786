/*
 * Sorts each played QSO into an outcome, from AddData0's answer and the lines it newly wrote to
 * the rejected-QSO file. Accepted QSOs are rebuilt as the module's own record and kept in lists
 * keyed by call, band and mode. A later accepted QSO equal to one of them is marked as already
 * held, with the number of the record that first had it. A refusal with a line takes its reason
 * from that line. A refusal without one is told apart by whether the call is home-country and
 * names no region.
 */
#include "tools/player/answer_account.h"

#include <utility>

#include "base/text.h"
#include "log/ubn_file.h"
#include "region/region.h"

namespace stats::player {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The record the module keeps of an accepted QSO, its fields filled as the
// module fills them, so that equality is the module's own. The host's
// further text (argument 30) is empty in every call of the player.
QsoRecord ModuleRecordOf(const PlayedQso& qso) {
    QsoRecord record;
    record.call = qso.workedCall;
    record.pairCall = qso.workedCall;
    record.band = qso.band;
    record.mode = qso.mode;
    record.rstRcvd = qso.rstRcvd;
    record.rstSent = qso.rstSent;
    record.exchRcvd = qso.exchRcvd;
    record.exchSent = qso.exchSent;
    record.region = RegionOf(qso);
    // Integer division drops the remainder: 3550999 Hz gives 3550 kHz.
    record.freqKhz = qso.freqHz / 1000;
    record.time = qso.time;
    return record;
}

} // namespace

std::string RegionOf(const PlayedQso& qso) {
    if (!IsHomeCountry(qso.countryPrefix)) {
        return std::string();
    }
    const char* code = LookupRegion(qso.workedCall);
    return code != nullptr ? std::string(TrimWhiteSpace(code)) : std::string();
}

std::string ReasonOfLine(std::string_view line) {
    const std::string_view trimmed = TrimWhiteSpace(line);
    // A line ending in a known reason yields just those words: a line ending "No contest mode "
    // gives "No contest mode". Any other line comes back whole, trimmed.
    for (std::string_view reason : {kReasonNoContestMode, kReasonNoRxNumber}) {
        const std::string_view words = TrimWhiteSpace(reason);
        if (EndsWith(trimmed, words)) {
            return std::string(words);
        }
    }
    return std::string(trimmed);
}

void AnswerAccount::Take(const PlayedQso& qso, int answer, std::string_view newLines,
                         RecordAccount& record) {
    if (answer == 1) {
        QsoRecord stored = ModuleRecordOf(qso);
        // The '\0' separators keep call "AB" with band "C" apart from call "A" with band "BC".
        std::vector<Held>& same = accepted_[stored.call + '\0' + stored.band + '\0' + stored.mode];
        for (const Held& held : same) {
            // Only an exactly equal record counts as held already; the same call at another time
            // is stored as a new one.
            if (held.record == stored) {
                record.outcome = RecordOutcome::kAlreadyHeld;
                record.reason = "the same QSO as record " + std::to_string(held.number);
                return;
            }
        }
        same.push_back({std::move(stored), record.number});
        record.outcome = RecordOutcome::kAccepted;
        return;
    }
    if (!newLines.empty()) {
        record.outcome = RecordOutcome::kRefusedWithLine;
        record.reason = ReasonOfLine(newLines);
        return;
    }
    record.outcome = RecordOutcome::kRefusedNoRegion;
    // With no line written, the reason text depends on whether this is a home-country call for
    // which LookupRegion finds nothing.
    const bool noRegion =
        IsHomeCountry(qso.countryPrefix) && LookupRegion(qso.workedCall) == nullptr;
    record.reason = noRegion ? "a home-country call that names no region"
                             : "refused without a line in the rejected-QSO file";
}

} // namespace stats::player
