// The check's facts of every QSO line of a contest, numbered across all the
// logs: whose line it is, the call it names as a number, its band and mode,
// its time. Every later stage works on these numbers; the texts stay in the
// submitted logs.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/robot/check/check_types.h"

namespace stats::robot {

constexpr std::uint32_t kNoLine = std::numeric_limits<std::uint32_t>::max();

struct LineFacts {
    std::int64_t minutes = 0; // as logged (kNoTime when unreadable)
    // The exchange sent and received as keys (ExchangeKey).
    std::uint64_t exchSent = 0;
    std::uint64_t exchRcvd = 0;
    std::uint32_t log = 0;
    std::uint32_t call = 0;     // the worked call's number
    std::uint32_t bandMode = 0; // band and mode as one number
    bool matchable = false;     // it has a call, a band and a time
    std::uint8_t mode = 0;      // its ContestMode, as a number
    bool xQso = false;          // an X-QSO line
    bool refused = false;       // it has a refusal
};

// The reports sent and received as keys (ExchangeKey), for rules that
// compare them.
struct LineReports {
    std::uint64_t rstSent = 0;
    std::uint64_t rstRcvd = 0;
};

class ContestLines {
  public:
    // With `reports`, the reports' keys too (Reports).
    explicit ContestLines(const std::vector<SubmittedLog>& logs, bool reports = false);

    const std::vector<SubmittedLog>& Logs() const { return logs_; }
    std::size_t Size() const { return facts_.size(); }
    const LineFacts& Facts(std::uint32_t line) const { return facts_[line]; }
    // Asks for a line's facts ahead of their use: the stages that follow
    // the links between logs reach across the contest at random.
    void Prefetch(std::uint32_t line) const {
        const char* at = reinterpret_cast<const char*>(&facts_[line]);
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(LineFacts) - 1);
    }
    const RobotQso& Qso(std::uint32_t line) const {
        return logs_[facts_[line].log].qsos[line - firstLine_[facts_[line].log]];
    }
    // Kept when made with the reports, else worked out again.
    LineReports Reports(std::uint32_t line) const {
        return reports_.empty() ? ReportsOf(Qso(line)) : reports_[line];
    }
    LineRef Ref(std::uint32_t line) const {
        return {facts_[line].log, line - firstLine_[facts_[line].log]};
    }
    std::uint32_t FirstLine(std::uint32_t log) const { return firstLine_[log]; }
    std::uint32_t EndLine(std::uint32_t log) const {
        return firstLine_[log] + static_cast<std::uint32_t>(logs_[log].qsos.size());
    }
    // The log's own call, and the call a line's log belongs to, as numbers.
    std::uint32_t OwnCallOfLog(std::uint32_t log) const { return ownCall_[log]; }
    std::uint32_t OwnCall(std::uint32_t line) const { return ownCall_[facts_[line].log]; }

    std::size_t Calls() const { return callTexts_.size(); }
    const std::string& CallText(std::uint32_t call) const { return callTexts_[call]; }
    // The log a call sent, or kNoLine.
    std::uint32_t StationOf(std::uint32_t call) const { return stationOf_[call]; }
    // A second log names the call too.
    bool LoggedByOthers(std::uint32_t call) const { return loggedByOthers_[call]; }

  private:
    static LineReports ReportsOf(const RobotQso& qso);
    // The calls numbered in shares, each line given its call's number
    // within its share: where each share's numbers begin, and the count of
    // calls last.
    std::vector<std::uint32_t> NumberCalls(const std::vector<std::size_t>& ownHashes,
                                           const std::vector<std::size_t>& callHashes);
    // A band and a mode (a log holds a few): a log's numbered in its lines,
    // then those of the contest by log and the log's number.
    using BandMode = std::pair<std::string_view, ContestMode>;
    void NumberBandModesOf(std::uint32_t log, std::vector<BandMode>& numbers);
    static std::vector<std::vector<std::uint32_t>>
    NumberBandModes(const std::vector<std::vector<BandMode>>& byLog);

    const std::vector<SubmittedLog>& logs_;
    std::vector<std::uint32_t> firstLine_; // by log
    std::vector<std::uint32_t> ownCall_;   // by log
    std::vector<LineFacts> facts_;         // by line
    std::vector<LineReports> reports_;     // by line, or none
    std::vector<std::string> callTexts_;   // by call number
    std::vector<std::uint32_t> stationOf_; // by call number
    std::vector<bool> loggedByOthers_;     // by call number
};

} // namespace stats::robot
