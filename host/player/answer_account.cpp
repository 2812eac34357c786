/*
 * Decides what the module's 1 or 0 means for one played QSO. An accepted QSO is fingerprinted
 * through the module's own report and region rules and compared with every QSO accepted before it,
 * which tells a repeat from a new one. A refusal is explained by the rejected-file lines the call
 * added, else by a missing region, else as the module failing to take the QSO.
 */
#include "host/player/answer_account.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/text.h"
#include "host/player/module_report.h"
#include "host/player/play_log.h"
#include "log/qso_entry.h"
#include "log/ubn_file.h"

namespace stats::player {
namespace {

// An empty end always matches; an end longer than the text never does.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The fingerprint of the record the module keeps of an accepted QSO, made
// by the module's own rules from every field its record equality compares.
Fingerprint ModuleRecordOf(const PlayedQso& qso) {
    // Built the same way as in RegionOf and Take, so all three judge the QSO from the same report.
    const host::HostQso host = HostQsoOf(std::string(), qso);
    const QsoReport report = ModuleReportOf(host);
    std::string region;
    RegionOfQso(report, region);
    QsoFields fields = FieldsOfQso(report);
    fields.region = region;
    // Equal times compare equal however the zero is signed.
    const double date = fields.time.m_dt == 0.0 ? 0.0 : fields.time.m_dt;
    // The date goes into the fingerprint as its bit pattern; without the sign fix above, -0.0 and
    // 0.0 would give different bits and the same QSO two fingerprints.
    std::uint64_t dateBits = 0;
    std::memcpy(&dateBits, &date, sizeof dateBits);
    return FingerprintMaker()
        .Text(fields.call)
        .Text(fields.pairCall)
        .Text(fields.auxText)
        .Text(fields.band)
        .Text(fields.mode)
        .Text(fields.rstRcvd)
        .Text(fields.rstSent)
        .Text(fields.exchRcvd)
        .Text(fields.exchSent)
        .Text(fields.region)
        .Number(fields.freqKhz)
        .Number(static_cast<std::uint32_t>(fields.time.m_status))
        .Number(dateBits)
        .Done();
}

} // namespace

std::string RegionOf(const PlayedQso& qso) {
    const host::HostQso host = HostQsoOf(std::string(), qso);
    std::string region;
    RegionOfQso(ModuleReportOf(host), region);
    return region;
}

std::string ReasonOfLine(std::string_view line) {
    const std::string_view trimmed = TrimWhiteSpace(line);
    // The first reason the trimmed line ends with wins; each reason is trimmed too, so stray
    // blanks in the constants do not stop a match.
    for (std::string_view reason : {kReasonNoContestMode, kReasonNoRxNumber}) {
        const std::string_view words = TrimWhiteSpace(reason);
        if (EndsWith(trimmed, words)) {
            return std::string(words);
        }
    }
    return std::string(trimmed);
}

bool AnswerAccount::Take(const PlayedQso& qso, int answer, std::string_view newLines,
                         RecordAccount& record) {
    if (answer == 1) {
        // emplace leaves an existing entry untouched, so held points at the first record that
        // brought this QSO, and that number is reported for every later repeat.
        const auto [held, added] = accepted_.emplace(ModuleRecordOf(qso), record.number);
        if (!added) {
            record.outcome = RecordOutcome::kAlreadyHeld;
            record.reason = "the same QSO as record " + std::to_string(held->second);
            return true;
        }
        record.outcome = RecordOutcome::kAccepted;
        return true;
    }
    // Every answer other than 1 comes here as a refusal; a line in the rejected-QSO file is the
    // most direct account of it.
    if (!newLines.empty()) {
        record.outcome = RecordOutcome::kRefusedWithLine;
        record.reason = ReasonOfLine(newLines);
        return true;
    }
    const host::HostQso host = HostQsoOf(std::string(), qso);
    std::string region;
    if (!RegionOfQso(ModuleReportOf(host), region)) {
        record.outcome = RecordOutcome::kRefusedNoRegion;
        record.reason = "a home-country call that names no region";
        return true;
    }
    // A refusal the rules do not give: the module could not take the QSO,
    // and every one after it would look refused too.
    record.outcome = RecordOutcome::kNotPlayed;
    record.reason = "the module answered 0 without a line for a QSO its rules store: it took no "
                    "more QSOs from here on";
    return false;
}

} // namespace stats::player
