#include "host/robot/check/contest_lines.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <tsl/robin_map.h>
#include <utility>

#include "base/text.h"
#include "host/robot/check/exchange.h"
#include "host/robot/check/minutes.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

using CallHash = std::hash<std::string_view>;

// A call in upper case: the text itself when it holds no lower-case letter
// (as calls mostly are), else an upper-case copy kept in `copy`.
std::string_view UpperCall(std::string_view call, std::string& copy) {
    for (const char c : call) {
        if (AsciiUpper(c) != c) {
            copy = AsciiUpper(call);
            return copy;
        }
    }
    return call;
}

} // namespace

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
    const CallHash hash;
    std::vector<std::size_t> callHashes(lines);
    std::vector<std::size_t> ownHashes(logs_.size());
    ParallelFor(logs_.size(), [&](std::size_t i) {
        std::string copy;
        ownHashes[i] = hash(UpperCall(std::string_view(logs_[i].call), copy));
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
            callHashes[line] = hash(UpperCall(std::string_view(qso.call), copy));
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
        // Keyed by views of `texts`, which a deque never moves.
        tsl::robin_map<std::string_view, std::uint32_t, CallHash> numbers;
        std::deque<std::string> texts;
        std::vector<std::uint32_t> firstLogger;
        std::vector<bool> loggedByOthers;
        std::string copy;

        std::uint32_t Number(std::string_view logged, std::size_t hash) {
            const std::string_view call = UpperCall(logged, copy);
            const auto it = numbers.find(call, hash);
            if (it != numbers.end()) {
                return it->second;
            }
            const auto number = static_cast<std::uint32_t>(texts.size());
            texts.emplace_back(call);
            numbers.emplace(std::string_view(texts.back()), number);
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
                ownInShare[i] = mine.Number(std::string_view(logs_[i].call), ownHashes[i]);
            }
        }
        for (std::uint32_t i = 0; i < logs_.size(); ++i) {
            for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
                const std::size_t line = firstLine_[i] + q;
                if (callHashes[line] % shares != s) {
                    continue;
                }
                const std::uint32_t call =
                    mine.Number(std::string_view(logs_[i].qsos[q].call), callHashes[line]);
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
    // A band and a mode; a log holds a few.
    using Key = std::pair<std::string_view, ContestMode>;
    std::vector<std::vector<Key>> keys(logs); // by log: its keys as first met
    ParallelFor(logs, [&](std::size_t i) {
        std::vector<Key>& mine = keys[i];
        const std::uint32_t end = EndLine(static_cast<std::uint32_t>(i));
        for (std::uint32_t line = firstLine_[i]; line < end; ++line) {
            const RobotQso& qso = Qso(line);
            // A log's lines mostly keep the band and mode of the line before.
            if (line > firstLine_[i]) {
                const RobotQso& before = Qso(line - 1);
                if (before.mode == qso.mode &&
                    std::string_view(before.band) == std::string_view(qso.band)) {
                    facts_[line].bandMode = facts_[line - 1].bandMode;
                    continue;
                }
            }
            const Key key(std::string_view(qso.band), qso.mode);
            const auto at = std::find(mine.begin(), mine.end(), key);
            facts_[line].bandMode = static_cast<std::uint32_t>(at - mine.begin());
            if (at == mine.end()) {
                mine.push_back(key);
            }
        }
    });
    std::map<Key, std::uint32_t> numbers;
    std::vector<std::vector<std::uint32_t>> global(logs); // by log: its numbers' contest numbers
    for (std::size_t i = 0; i < logs; ++i) {
        for (const Key& key : keys[i]) {
            const auto number = static_cast<std::uint32_t>(numbers.size());
            global[i].push_back(numbers.emplace(key, number).first->second);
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
