/*
 * Turns each log entry into a record account, and passes the entry's QSO to the add callback when
 * it is playable. AnswerAccount then classifies the module's answer. PlayEntries drives one
 * LogPlayer over a log held in memory, keeps every account, and stops at the record where the
 * module takes no more.
 */
#include "host/player/play_log.h"

#include <utility>

namespace stats::player {

host::HostQso HostQsoOf(const std::string& ownCall, const PlayedQso& qso) {
    host::HostQso h;
    h.ownCall = ownCall;
    h.workedCall = qso.workedCall;
    h.time = qso.time;
    h.freqHz = qso.freqHz;
    h.mode = qso.mode;
    h.rstSent = qso.rstSent;
    h.rstRcvd = qso.rstRcvd;
    h.exchSent = qso.exchSent;
    h.exchRcvd = qso.exchRcvd;
    h.countryPrefix = qso.countryPrefix;
    // The played QSO carries no auxiliary text.
    h.auxText.clear();
    h.band = qso.band;
    return h;
}

bool LogPlayer::Play(const LogEntry& entry, RecordAccount& record) {
    record = RecordAccount(entry.record);
    record.region = RegionOf(entry.qso);
    // An unplayable entry keeps its mapping reason and never reaches the module. Played() does not
    // count it.
    if (!entry.playable) {
        return true;
    }
    std::string newLines;
    const int answer = add_(entry.qso, newLines);
    ++played_;
    return account_.Take(entry.qso, answer, newLines, record);
}

std::vector<RecordAccount> PlayEntries(const InputLog& log, const AddQsoCall& add,
                                       std::size_t* stoppedAt) {
    std::vector<RecordAccount> records;
    records.reserve(log.entries.size());
    LogPlayer player(add);
    for (const LogEntry& entry : log.entries) {
        RecordAccount record;
        const bool more = player.Play(entry, record);
        // The record that stopped play is kept, so stoppedAt names the last account in the list.
        records.push_back(std::move(record));
        if (!more) {
            if (stoppedAt != nullptr) {
                *stoppedAt = records.back().number;
            }
            break;
        }
    }
    return records;
}

} // namespace stats::player
