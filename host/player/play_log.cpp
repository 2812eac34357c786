#include "host/player/play_log.h"

#include <utility>

#include "host/player/answer_account.h"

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
    h.auxText.clear();
    h.band = qso.band;
    return h;
}

std::vector<RecordAccount> PlayEntries(const InputLog& log, const AddQsoCall& add) {
    std::vector<RecordAccount> records;
    records.reserve(log.entries.size());
    AnswerAccount account;
    for (const LogEntry& entry : log.entries) {
        RecordAccount record = entry.record;
        record.region = RegionOf(entry.qso);
        if (entry.playable) {
            std::string newLines;
            const int answer = add(entry.qso, newLines);
            account.Take(entry.qso, answer, newLines, record);
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace stats::player
