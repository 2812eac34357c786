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

// The share of the calls (NumberCalls) a call's hash falls in: the hash's
// high bits scaled to the shares, with no division a line.
inline std::size_t ShareOf(std::size_t hash, std::size_t shares) {
    return static_cast<std::size_t>(((static_cast<std::uint64_t>(hash) >> 32) * shares) >> 32);
}

// Lines whose calls are asked for ahead of the one numbered.
constexpr std::size_t kAhead = 8;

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

// Every stage reads the facts of every line, some across the contest at
// random: they stay within 40 bytes a line.
static_assert(sizeof(LineFacts) <= 40);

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
    std::vector<std::vector<BandMode>> bandModes(logs_.size()); // by log: as first met
    ParallelFor(logs_.size(), [&](std::size_t i) {
        std::string copy;
        ownHashes[i] = hash(UpperCall(std::string_view(logs_[i].call), copy));
        for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
            const RobotQso& qso = logs_[i].qsos[q];
            const std::size_t line = firstLine_[i] + q;
            facts_[line].log = static_cast<std::uint32_t>(i);
            facts_[line].minutes = qso.minutes;
            facts_[line].matchable = !qso.unreadable;
            facts_[line].mode = static_cast<std::uint8_t>(qso.mode);
            facts_[line].xQso = qso.xQso;
            facts_[line].refused = !qso.refusal.empty();
            facts_[line].exchSent = ExchangeKey(std::string_view(qso.exchSent));
            facts_[line].exchRcvd = ExchangeKey(std::string_view(qso.exchRcvd));
            if (reports) {
                reports_[line] = ReportsOf(qso);
            }
            callHashes[line] = hash(UpperCall(std::string_view(qso.call), copy));
        }
        NumberBandModesOf(static_cast<std::uint32_t>(i), bandModes[i]);
    });
    const std::vector<std::vector<std::uint32_t>> contestBandModes = NumberBandModes(bandModes);
    const std::vector<std::uint32_t> base = NumberCalls(ownHashes, callHashes);
    for (std::uint32_t i = 0; i < logs_.size(); ++i) {
        if (stationOf_[ownCall_[i]] == kNoLine) {
            stationOf_[ownCall_[i]] = i;
        }
    }
    // The numbers of the calls' shares and of the logs' bands and modes made
    // the contest's.
    const std::size_t shares = base.size() - 1;
    ParallelFor(logs_.size(), [&](std::size_t i) {
        const std::uint32_t end = EndLine(static_cast<std::uint32_t>(i));
        for (std::uint32_t line = firstLine_[i]; line < end; ++line) {
            facts_[line].call += base[ShareOf(callHashes[line], shares)];
            facts_[line].bandMode = contestBandModes[i][facts_[line].bandMode];
        }
    });
}

LineReports ContestLines::ReportsOf(const RobotQso& qso) {
    return {ExchangeKey(std::string_view(qso.rstSent)), ExchangeKey(std::string_view(qso.rstRcvd))};
}

// The calls numbered, a share of them (by hash) on each thread, each share
// in the logs' order; the shares are then laid end to end. Which number a
// call gets plays no part in any verdict: numbers are only compared for
// equality and order the groups, each matched on its own.
std::vector<std::uint32_t> ContestLines::NumberCalls(const std::vector<std::size_t>& ownHashes,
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
            if (ShareOf(ownHashes[i], shares) == s) {
                ownInShare[i] = mine.Number(std::string_view(logs_[i].call), ownHashes[i]);
            }
        }
        for (std::uint32_t i = 0; i < logs_.size(); ++i) {
            const std::vector<RobotQso>& qsos = logs_[i].qsos;
            for (std::size_t q = 0; q < qsos.size(); ++q) {
                // Every other line or so is this share's: too far apart for
                // the memory's own look-ahead.
                if (q + kAhead < qsos.size()) {
                    const char* ahead = reinterpret_cast<const char*>(&qsos[q + kAhead].call);
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(ahead + sizeof(qsos[q].call) - 1);
                }
                const std::size_t line = firstLine_[i] + q;
                if (ShareOf(callHashes[line], shares) != s) {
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
        ownCall_.push_back(base[ShareOf(ownHashes[i], shares)] + ownInShare[i]);
    }
    return base;
}

// A log's bands and modes numbered in the order first met (each log on a
// thread of its own); the logs' lists are then laid end to end in the logs'
// order (NumberBandModes), so that each gets the number it would get in one
// pass over the contest.
void ContestLines::NumberBandModesOf(std::uint32_t log, std::vector<BandMode>& numbers) {
    const std::vector<RobotQso>& qsos = logs_[log].qsos;
    const std::uint32_t first = firstLine_[log];
    for (std::size_t q = 0; q < qsos.size(); ++q) {
        const RobotQso& qso = qsos[q];
        LineFacts& facts = facts_[first + q];
        // A log's lines mostly keep the band and mode of the line before.
        if (q > 0 && qsos[q - 1].mode == qso.mode &&
            std::string_view(qsos[q - 1].band) == std::string_view(qso.band)) {
            facts.bandMode = facts_[first + q - 1].bandMode;
            continue;
        }
        const BandMode key(std::string_view(qso.band), qso.mode);
        const auto at = std::find(numbers.begin(), numbers.end(), key);
        facts.bandMode = static_cast<std::uint32_t>(at - numbers.begin());
        if (at == numbers.end()) {
            numbers.push_back(key);
        }
    }
}

std::vector<std::vector<std::uint32_t>>
ContestLines::NumberBandModes(const std::vector<std::vector<BandMode>>& byLog) {
    std::map<BandMode, std::uint32_t> numbers;
    std::vector<std::vector<std::uint32_t>> contest(byLog.size()); // by log and its number
    for (std::size_t i = 0; i < byLog.size(); ++i) {
        for (const BandMode& key : byLog[i]) {
            const auto number = static_cast<std::uint32_t>(numbers.size());
            contest[i].push_back(numbers.emplace(key, number).first->second);
        }
    }
    return contest;
}

} // namespace stats::robot
