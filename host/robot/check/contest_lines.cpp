#include "host/robot/check/contest_lines.h"

#include <tsl/robin_map.h>
#include <utility>

#include "base/text.h"
#include "host/robot/check/exchange.h"
#include "host/robot/check/minutes.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {

ContestLines::ContestLines(const std::vector<SubmittedLog>& logs, bool reports) : logs_(logs) {
    std::size_t lines = 0;
    for (const SubmittedLog& log : logs_) {
        firstLine_.push_back(static_cast<std::uint32_t>(lines));
        lines += log.qsos.size();
    }
    facts_.resize(lines);
    if (reports) {
        reports_.resize(lines);
    }
    // The calls' hashes and what each line needs on its own, in parallel.
    const tsl::robin_map<std::string, std::uint32_t>::hasher hash;
    std::vector<std::size_t> callHashes(lines);
    std::vector<std::size_t> ownHashes(logs_.size());
    ParallelFor(logs_.size(), [&](std::size_t i) {
        ownHashes[i] = hash(AsciiUpper(logs_[i].call));
        for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
            const RobotQso& qso = logs_[i].qsos[q];
            const std::size_t line = firstLine_[i] + q;
            facts_[line].log = static_cast<std::uint32_t>(i);
            facts_[line].minutes = qso.minutes;
            facts_[line].matchable = !qso.unreadable;
            facts_[line].exchSent = ExchangeKey(std::string_view(qso.exchSent));
            facts_[line].exchRcvd = ExchangeKey(std::string_view(qso.exchRcvd));
            if (reports) {
                reports_[line] = ReportsOf(qso);
            }
            callHashes[line] = hash(AsciiUpper(qso.call));
        }
    });
    NumberCalls(ownHashes, callHashes);
    for (std::uint32_t i = 0; i < logs_.size(); ++i) {
        if (stationOf_[ownCall_[i]] == kNoLine) {
            stationOf_[ownCall_[i]] = i;
        }
    }
    NumberBandModes();
}

LineReports ContestLines::ReportsOf(const RobotQso& qso) {
    return {ExchangeKey(std::string_view(qso.rstSent)), ExchangeKey(std::string_view(qso.rstRcvd))};
}

// The calls numbered, a share of them (by hash) on each thread, each share
// in the logs' order; the shares are then laid end to end. Which number a
// call gets plays no part in any verdict: numbers are only compared for
// equality and order the groups, each matched on its own.
void ContestLines::NumberCalls(const std::vector<std::size_t>& ownHashes,
                               const std::vector<std::size_t>& callHashes) {
    struct Share {
        tsl::robin_map<std::string, std::uint32_t> numbers;
        std::vector<std::string> texts;
        std::vector<std::uint32_t> firstLogger;
        std::vector<bool> loggedByOthers;

        std::uint32_t Number(const std::string& call, std::size_t hash) {
            const auto it = numbers.find(call, hash);
            if (it != numbers.end()) {
                return it->second;
            }
            const auto number = static_cast<std::uint32_t>(texts.size());
            numbers.emplace(call, number);
            texts.push_back(call);
            firstLogger.push_back(kNoLine);
            loggedByOthers.push_back(false);
            return number;
        }
    };
    const std::size_t shares = WorkerThreads();
    std::vector<Share> share(shares);
    std::vector<std::uint32_t> ownInShare(logs_.size());
    ParallelFor(shares, [&](std::size_t s) {
        Share& mine = share[s];
        for (std::uint32_t i = 0; i < logs_.size(); ++i) {
            if (ownHashes[i] % shares == s) {
                ownInShare[i] = mine.Number(AsciiUpper(logs_[i].call), ownHashes[i]);
            }
        }
        for (std::uint32_t i = 0; i < logs_.size(); ++i) {
            for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
                const std::size_t line = firstLine_[i] + q;
                if (callHashes[line] % shares != s) {
                    continue;
                }
                const std::uint32_t call =
                    mine.Number(AsciiUpper(logs_[i].qsos[q].call), callHashes[line]);
                facts_[line].call = call;
                // Whether another log than this one names the call.
                if (mine.firstLogger[call] == kNoLine) {
                    mine.firstLogger[call] = i;
                } else if (mine.firstLogger[call] != i) {
                    mine.loggedByOthers[call] = true;
                }
            }
        }
    });
    std::vector<std::uint32_t> base(shares + 1, 0);
    for (std::size_t s = 0; s < shares; ++s) {
        base[s + 1] = base[s] + static_cast<std::uint32_t>(share[s].texts.size());
        for (std::size_t c = 0; c < share[s].texts.size(); ++c) {
            callTexts_.push_back(std::move(share[s].texts[c]));
            loggedByOthers_.push_back(share[s].loggedByOthers[c]);
        }
        share[s] = Share();
    }
    stationOf_.assign(callTexts_.size(), kNoLine);
    for (std::uint32_t i = 0; i < logs_.size(); ++i) {
        ownCall_.push_back(base[ownHashes[i] % shares] + ownInShare[i]);
    }
    ParallelFor(logs_.size(), [&](std::size_t i) {
        const std::size_t end = firstLine_[i] + logs_[i].qsos.size();
        for (std::size_t line = firstLine_[i]; line < end; ++line) {
            facts_[line].call += base[callHashes[line] % shares];
        }
    });
}

// Each log's bands and modes numbered on a thread of its own, in the order
// first met; the logs' lists are then laid end to end in the logs' order, so
// that each gets the number it would get in one pass over the contest.
void ContestLines::NumberBandModes() {
    const std::size_t logs = logs_.size();
    std::vector<std::vector<std::string>> keys(logs); // by log: its keys as first met
    ParallelFor(logs, [&](std::size_t i) {
        tsl::robin_map<std::string, std::uint32_t> numbers;
        const std::uint32_t end = EndLine(static_cast<std::uint32_t>(i));
        for (std::uint32_t line = firstLine_[i]; line < end; ++line) {
            const RobotQso& qso = Qso(line);
            // A log's lines mostly keep the band and mode of the line before.
            if (line > firstLine_[i]) {
                const RobotQso& before = Qso(line - 1);
                if (before.mode == qso.mode && before.band == qso.band) {
                    facts_[line].bandMode = facts_[line - 1].bandMode;
                    continue;
                }
            }
            std::string key = qso.band + '\t' + std::to_string(static_cast<int>(qso.mode));
            const auto it = numbers.find(key);
            if (it != numbers.end()) {
                facts_[line].bandMode = it->second;
            } else {
                const auto number = static_cast<std::uint32_t>(numbers.size());
                numbers.emplace(key, number);
                keys[i].push_back(std::move(key));
                facts_[line].bandMode = number;
            }
        }
    });
    tsl::robin_map<std::string, std::uint32_t> numbers;
    std::vector<std::vector<std::uint32_t>> global(logs); // by log: its numbers' contest numbers
    for (std::size_t i = 0; i < logs; ++i) {
        for (const std::string& key : keys[i]) {
            const auto it = numbers.find(key);
            if (it != numbers.end()) {
                global[i].push_back(it->second);
            } else {
                const auto number = static_cast<std::uint32_t>(numbers.size());
                numbers.emplace(key, number);
                global[i].push_back(number);
            }
        }
    }
    ParallelFor(logs, [&](std::size_t i) {
        const std::uint32_t end = EndLine(static_cast<std::uint32_t>(i));
        for (std::uint32_t line = firstLine_[i]; line < end; ++line) {
            facts_[line].bandMode = global[i][facts_[line].bandMode];
        }
    });
}

} // namespace stats::robot
