#include "host/player/answer_account.h"

#include <utility>

#include "base/text.h"
#include "host/player/play_log.h"
#include "log/qso_entry.h"
#include "log/ubn_file.h"

namespace stats::player {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The record the module keeps of an accepted QSO, made by the module's own
// rules, so that equality is the module's own.
QsoRecord ModuleRecordOf(const PlayedQso& qso) {
    const host::HostQso host = HostQsoOf(std::string(), qso);
    const QsoReport report = host::ReportOf(host);
    std::string region;
    RegionOfQso(report, region);
    QsoFields fields = FieldsOfQso(report);
    fields.region = region;
    return QsoRecord(fields);
}

} // namespace

std::string RegionOf(const PlayedQso& qso) {
    const host::HostQso host = HostQsoOf(std::string(), qso);
    std::string region;
    RegionOfQso(host::ReportOf(host), region);
    return region;
}

std::string ReasonOfLine(std::string_view line) {
    const std::string_view trimmed = TrimWhiteSpace(line);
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
        std::vector<Held>& same = accepted_[stored.call + '\0' + stored.band + '\0' + stored.mode];
        for (const Held& held : same) {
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
    const host::HostQso host = HostQsoOf(std::string(), qso);
    std::string region;
    const bool noRegion = !RegionOfQso(host::ReportOf(host), region);
    record.reason = noRegion ? "a home-country call that names no region"
                             : "refused without a line in the rejected-QSO file";
}

} // namespace stats::player
