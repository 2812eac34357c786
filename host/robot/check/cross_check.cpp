#include "host/robot/check/cross_check.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <tsl/robin_map.h>
#include <tsl/robin_set.h>
#include <utility>

#include "base/text.h"
#include "host/logs/byte_source.h"
#include "host/logs/cabrillo_reader.h"
#include "host/logs/host_mode.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/threads/parallel_for.h"
#include "rules/modes.h"
#include "rules/round.h"

namespace stats::robot {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Exchanges agree as numbers where both are digits ("0123" is 123), else as texts.
bool SameExchange(std::string_view a, std::string_view b) {
    if (AllDigits(a) && AllDigits(b)) {
        a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
        b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    }
    return a == b;
}

// A key's bits all mixed into the low ones: the table's slot is taken from
// those, and a dupe key's low bits hold only the round.
struct MixedKeyHash {
    std::size_t operator()(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
};

// Everything the check keeps per QSO line, by the line's number across all
// logs; the texts stay in the submitted logs.
struct LineFacts {
    std::uint32_t log = 0;
    std::uint32_t call = 0; // the worked call's number
    std::uint32_t bandMode = 0;
    std::uint32_t partner = kNone; // the other log's line it matched
    std::int64_t minutes = 0;      // as logged, minus the log's clock offset
    bool candidate = false;        // takes part in the matching
};

class Checker {
  public:
    Checker(const std::vector<SubmittedLog>& logs, const CheckRules& rules)
        : logs_(logs), rules_(rules) {}

    std::vector<LogResult> Run() {
        Prepare();
        MarkRefusedAndDupes();
        EstimateClockOffsets();
        MarkOut();
        MatchExactly();
        MatchBusts();
        JudgeTheRest();
        return Results();
    }

  private:
    const RobotQso& Qso(std::uint32_t line) const {
        return logs_[facts_[line].log].qsos[line - firstLine_[facts_[line].log]];
    }
    QsoVerdict& VerdictOf(std::uint32_t line) {
        const std::uint32_t log = facts_[line].log;
        return results_[log].verdicts[line - firstLine_[log]];
    }
    std::uint32_t OwnCall(std::uint32_t line) const { return ownCall_[facts_[line].log]; }

    std::uint32_t BandModeNumber(const RobotQso& qso) {
        // A log's lines mostly keep the band and mode of the line before.
        if (lastBandMode_ != kNone && qso.mode == lastMode_ && qso.band == lastBand_) {
            return lastBandMode_;
        }
        lastBandMode_ = LookUpBandMode(qso);
        lastMode_ = qso.mode;
        lastBand_ = qso.band;
        return lastBandMode_;
    }

    std::uint32_t LookUpBandMode(const RobotQso& qso) {
        const std::string key = qso.band + '\t' + std::to_string(static_cast<int>(qso.mode));
        const auto it = bandModes_.find(key);
        if (it != bandModes_.end()) {
            return it->second;
        }
        const auto number = static_cast<std::uint32_t>(bandModes_.size());
        bandModes_.emplace(key, number);
        return number;
    }

    void Prepare() {
        std::size_t lines = 0;
        for (const SubmittedLog& log : logs_) {
            firstLine_.push_back(static_cast<std::uint32_t>(lines));
            lines += log.qsos.size();
        }
        facts_.resize(lines);
        results_.resize(logs_.size());
        offsets_.assign(logs_.size(), 0);
        // What each log needs on its own, and its calls' hashes, in
        // parallel.
        const tsl::robin_map<std::string, std::uint32_t>::hasher hash;
        std::vector<std::size_t> callHashes(lines);
        std::vector<std::size_t> ownHashes(logs_.size());
        ParallelFor(logs_.size(), [&](std::size_t i) {
            LogResult& result = results_[i];
            result.call = logs_[i].call;
            result.category = logs_[i].category;
            result.claimed = logs_[i].claimed;
            result.qsos = logs_[i].qsos.size();
            result.verdicts.resize(logs_[i].qsos.size());
            ownHashes[i] = hash(AsciiUpper(logs_[i].call));
            for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
                const std::size_t line = firstLine_[i] + q;
                facts_[line].log = static_cast<std::uint32_t>(i);
                facts_[line].minutes = logs_[i].qsos[q].minutes;
                callHashes[line] = hash(AsciiUpper(logs_[i].qsos[q].call));
            }
        });
        NumberCalls(ownHashes, callHashes);
        for (std::uint32_t i = 0; i < logs_.size(); ++i) {
            if (stationOf_[ownCall_[i]] == kNone) {
                stationOf_[ownCall_[i]] = i;
            }
            for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
                facts_[firstLine_[i] + q].bandMode = BandModeNumber(logs_[i].qsos[q]);
            }
        }
    }

    // The calls numbered, a share of them (by hash) on each thread, each
    // share in the logs' order; the shares are then laid end to end. Which
    // number a call gets plays no part in any verdict: numbers are only
    // compared for equality and order the groups, each matched on its own.
    void NumberCalls(const std::vector<std::size_t>& ownHashes,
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
                firstLogger.push_back(kNone);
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
                    if (mine.firstLogger[call] == kNone) {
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
                firstLogger_.push_back(share[s].firstLogger[c]);
                loggedByOthers_.push_back(share[s].loggedByOthers[c]);
            }
            share[s] = Share();
        }
        stationOf_.assign(callTexts_.size(), kNone);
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

    // Refused lines and repeats within a round are judged before any
    // matching, from the log alone: each log on its own, in parallel.
    void MarkRefusedAndDupes() {
        ParallelFor(logs_.size(), [this](std::size_t i) {
            MarkRefusedAndDupesOf(static_cast<std::uint32_t>(i));
        });
        GroupByPair();
    }

    void MarkRefusedAndDupesOf(std::uint32_t i) {
        tsl::robin_set<std::uint64_t, MixedKeyHash> worked; // call, mode, round
        worked.reserve(logs_[i].qsos.size());
        for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
            const std::uint32_t line = firstLine_[i] + static_cast<std::uint32_t>(q);
            const RobotQso& qso = logs_[i].qsos[q];
            QsoVerdict& verdict = VerdictOf(line);
            if (!qso.refusal.empty()) {
                verdict.verdict = Verdict::kRefused;
                verdict.detail = qso.refusal;
                continue;
            }
            if (!qso.xQso) {
                const std::int64_t round = RoundOf(CivilOfMinutes(qso.minutes));
                if (round != kNoRound) {
                    const std::uint64_t key =
                        (static_cast<std::uint64_t>(facts_[line].call) << 32) ^
                        (static_cast<std::uint64_t>(qso.mode) << 30) ^
                        (static_cast<std::uint64_t>(round) & 0x3fffffffu);
                    if (!worked.insert(key).second) {
                        verdict.verdict = Verdict::kDupe;
                        verdict.detail = "worked before in this round";
                        continue;
                    }
                }
            }
            facts_[line].candidate = true;
        }
    }

    // The lines of each band, mode and pair of calls, in one array: bucketed
    // by the lower call's number, then each bucket (a station's QSOs, a few
    // thousand lines) sorted, so that no step reaches across the contest at
    // random. Within a group the lines stay in file order.
    void GroupByPair() {
        struct Entry {
            std::uint64_t key; // the higher call, then band and mode
            std::uint32_t line;
        };
        std::vector<std::uint32_t> bucketStart(callTexts_.size() + 1, 0);
        for (std::uint32_t line = 0; line < facts_.size(); ++line) {
            const LineFacts& f = facts_[line];
            if (f.candidate && f.call != OwnCall(line)) {
                ++bucketStart[std::min(OwnCall(line), f.call) + 1];
            }
        }
        for (std::size_t c = 1; c < bucketStart.size(); ++c) {
            bucketStart[c] += bucketStart[c - 1];
        }
        std::vector<Entry> entries(bucketStart.back());
        std::vector<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        for (std::uint32_t line = 0; line < facts_.size(); ++line) {
            const LineFacts& f = facts_[line];
            const std::uint32_t own = OwnCall(line);
            if (f.candidate && f.call != own) {
                const std::uint64_t hi = std::max(own, f.call);
                entries[fill[std::min(own, f.call)]++] = {(hi << 32) | f.bandMode, line};
            }
        }
        fill = {};
        // Each bucket sorted on its own: runs of buckets in parallel.
        const std::size_t buckets = bucketStart.size() - 1;
        constexpr std::size_t kRuns = 64;
        const std::size_t perRun = (buckets + kRuns - 1) / kRuns;
        ParallelFor(kRuns, [&](std::size_t run) {
            const std::size_t first = std::min(buckets, run * perRun);
            for (std::size_t c = first; c < std::min(buckets, first + perRun); ++c) {
                std::sort(entries.begin() + bucketStart[c], entries.begin() + bucketStart[c + 1],
                          [](const Entry& x, const Entry& y) {
                              return x.key != y.key ? x.key < y.key : x.line < y.line;
                          });
            }
        });
        groupLines_.resize(entries.size());
        groupStart_.clear();
        for (std::size_t c = 0; c < buckets; ++c) {
            const auto begin = entries.begin() + bucketStart[c];
            const auto end = entries.begin() + bucketStart[c + 1];
            for (auto at = begin; at != end; ++at) {
                if (at == begin || at->key != (at - 1)->key) {
                    groupStart_.push_back(static_cast<std::uint32_t>(at - entries.begin()));
                }
                groupLines_[static_cast<std::size_t>(at - entries.begin())] = at->line;
            }
        }
        groupStart_.push_back(static_cast<std::uint32_t>(entries.size()));
    }

    // Each log's clock against the others': where both logs hold as many
    // lines of a pair as each other, they pair in order, and the median of
    // the differences (corrected by the partner's own offset, a few times
    // over) is the log's offset.
    void EstimateClockOffsets() {
        struct Sample {
            std::uint32_t log, partner;
            std::int64_t difference;
        };
        // The samples of runs of groups in parallel, into slots parallel to
        // the groups' lines (a group gives no more samples than it has
        // lines), allocated here: what a helper thread allocates stays in
        // its allocator's arena once freed, which raised the peak memory.
        const std::size_t groups = groupStart_.size() - 1;
        constexpr std::size_t kRuns = 64;
        const std::size_t perRun = (groups + kRuns - 1) / kRuns;
        std::vector<Sample> slots(groupLines_.size(), Sample{kNone, kNone, 0});
        ParallelFor(kRuns, [&](std::size_t run) {
            std::vector<std::uint32_t> sideA, sideB;
            const std::size_t begin = std::min(groups, run * perRun);
            const std::size_t end = std::min(groups, begin + perRun);
            for (std::size_t g = begin; g < end; ++g) {
                SplitGroup(g, sideA, sideB);
                if (sideA.empty() || sideA.size() != sideB.size()) {
                    continue;
                }
                auto byTime = [&](std::uint32_t a, std::uint32_t b) {
                    return facts_[a].minutes < facts_[b].minutes;
                };
                std::sort(sideA.begin(), sideA.end(), byTime);
                std::sort(sideB.begin(), sideB.end(), byTime);
                Sample* slot = &slots[groupStart_[g]];
                for (std::size_t k = 0; k < sideA.size(); ++k) {
                    const LineFacts& a = facts_[sideA[k]];
                    const LineFacts& b = facts_[sideB[k]];
                    *slot++ = {a.log, b.log, a.minutes - b.minutes};
                    *slot++ = {b.log, a.log, b.minutes - a.minutes};
                }
            }
        });
        // By log, in one counting pass.
        std::vector<std::size_t> byLog(logs_.size() + 1, 0);
        for (const Sample& sample : slots) {
            if (sample.log != kNone) {
                ++byLog[sample.log + 1];
            }
        }
        for (std::size_t i = 1; i < byLog.size(); ++i) {
            byLog[i] += byLog[i - 1];
        }
        std::vector<Sample> samples(byLog.back());
        {
            std::vector<std::size_t> fill(byLog.begin(), byLog.end() - 1);
            for (const Sample& sample : slots) {
                if (sample.log != kNone) {
                    samples[fill[sample.log]++] = sample;
                }
            }
            slots = {};
        }
        // A log's offset is the median of its samples, each corrected by
        // the partner's offset of the pass before: logs in parallel.
        constexpr std::size_t kFewest = 3;
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<std::int64_t> next(logs_.size(), 0);
            ParallelFor(logs_.size(), [&](std::size_t log) {
                if (byLog[log + 1] - byLog[log] < kFewest) {
                    return;
                }
                std::vector<std::int64_t> values;
                values.reserve(byLog[log + 1] - byLog[log]);
                for (std::size_t at = byLog[log]; at < byLog[log + 1]; ++at) {
                    values.push_back(samples[at].difference + offsets_[samples[at].partner]);
                }
                const auto middle = values.begin() + (values.size() - 1) / 2;
                std::nth_element(values.begin(), middle, values.end());
                next[log] = *middle;
            });
            offsets_.swap(next);
        }
        ParallelFor(logs_.size(), [this](std::size_t log) {
            const std::size_t end = firstLine_[log] + logs_[log].qsos.size();
            for (std::size_t line = firstLine_[log]; line < end; ++line) {
                facts_[line].minutes -= offsets_[log];
            }
        });
    }

    void SplitGroup(std::size_t g, std::vector<std::uint32_t>& sideA,
                    std::vector<std::uint32_t>& sideB) const {
        sideA.clear();
        sideB.clear();
        const std::uint32_t first = groupLines_[groupStart_[g]];
        for (std::uint32_t at = groupStart_[g]; at < groupStart_[g + 1]; ++at) {
            const std::uint32_t line = groupLines_[at];
            if (!facts_[line].candidate) {
                continue;
            }
            (OwnCall(line) == OwnCall(first) ? sideA : sideB).push_back(line);
        }
    }

    void MarkOut() {
        if (!rules_.hasPeriod) {
            return;
        }
        for (std::uint32_t line = 0; line < facts_.size(); ++line) {
            LineFacts& f = facts_[line];
            if (f.candidate && (f.minutes < rules_.startMinutes || f.minutes > rules_.endMinutes)) {
                f.candidate = false;
                QsoVerdict& verdict = VerdictOf(line);
                verdict.verdict = Verdict::kOut;
                verdict.detail = "outside the contest period";
            }
        }
    }

    std::int64_t Gap(std::uint32_t a, std::uint32_t b) const {
        const std::int64_t d = facts_[a].minutes - facts_[b].minutes;
        return d < 0 ? -d : d;
    }

    // Within each pair's lines, the nearest in time first, inside the window.
    // A group's lines belong to no other group, so groups are matched in
    // parallel, a run of them at a time.
    void MatchExactly() {
        const std::size_t groups = groupStart_.size() - 1;
        constexpr std::size_t kRuns = 256;
        const std::size_t perRun = (groups + kRuns - 1) / kRuns;
        ParallelFor(kRuns, [&](std::size_t run) {
            const std::size_t first = std::min(groups, run * perRun);
            MatchGroups(first, std::min(groups, first + perRun));
        });
        groupLines_ = {};
        groupStart_ = {};
    }

    void MatchGroups(std::size_t firstGroup, std::size_t endGroup) {
        struct Pairing {
            std::int64_t gap;
            std::uint32_t a, b;
        };
        std::vector<std::uint32_t> sideA, sideB;
        std::vector<Pairing> pairings;
        for (std::size_t g = firstGroup; g < endGroup; ++g) {
            SplitGroup(g, sideA, sideB);
            pairings.clear();
            for (std::uint32_t a : sideA) {
                for (std::uint32_t b : sideB) {
                    const std::int64_t gap = Gap(a, b);
                    if (gap <= rules_.windowMinutes) {
                        pairings.push_back({gap, a, b});
                    }
                }
            }
            std::sort(pairings.begin(), pairings.end(), [](const Pairing& x, const Pairing& y) {
                return std::tie(x.gap, x.a, x.b) < std::tie(y.gap, y.a, y.b);
            });
            for (const Pairing& p : pairings) {
                if (facts_[p.a].partner == kNone && facts_[p.b].partner == kNone) {
                    facts_[p.a].partner = p.b;
                    facts_[p.b].partner = p.a;
                    JudgePair(p.a, p.b, false);
                    JudgePair(p.b, p.a, false);
                }
            }
        }
    }

    // One side of a matched pair (or of a bust and the line it explains):
    // its own exchange received against what the other logged as sent, and
    // the other's errors as the detail of an OK.
    void JudgePair(std::uint32_t line, std::uint32_t other, bool busted) {
        const RobotQso& mine = Qso(line);
        const RobotQso& theirs = Qso(other);
        QsoVerdict& verdict = VerdictOf(line);
        if (busted) {
            verdict.verdict = Verdict::kBusted;
            verdict.detail = callTexts_[OwnCall(other)];
            return;
        }
        if (!SameExchange(mine.exchRcvd, theirs.exchSent)) {
            verdict.verdict = Verdict::kBadExchange;
            verdict.detail = theirs.exchSent;
            return;
        }
        verdict.verdict = Verdict::kOk;
        const std::string& otherCall = callTexts_[OwnCall(other)];
        if (facts_[other].call != OwnCall(line)) {
            verdict.detail = otherCall + " logged " + theirs.call;
        } else if (!SameExchange(theirs.exchRcvd, mine.exchSent)) {
            verdict.detail = otherCall + " logged " + theirs.exchRcvd;
        }
    }

    // Unmatched lines whose logged call is near the call of a station that
    // holds an unmatched line with this one at that band, mode and time.
    void MatchBusts() {
        // Unmatched lines by (band and mode, the call they logged).
        tsl::robin_map<std::uint64_t, std::vector<std::uint32_t>> waiting;
        std::vector<std::uint32_t> unmatched;
        for (std::uint32_t line = 0; line < facts_.size(); ++line) {
            const LineFacts& f = facts_[line];
            if (f.candidate && f.partner == kNone) {
                unmatched.push_back(line);
                waiting[(static_cast<std::uint64_t>(f.bandMode) << 32) | f.call].push_back(line);
            }
        }
        struct Candidate {
            bool exchangesDisagree;
            int distance;
            std::int64_t gap;
            std::uint32_t line, other;
        };
        std::vector<Candidate> candidates;
        for (std::uint32_t line : unmatched) {
            const LineFacts& f = facts_[line];
            const auto it =
                waiting.find((static_cast<std::uint64_t>(f.bandMode) << 32) | OwnCall(line));
            if (it == waiting.end()) {
                continue;
            }
            const RobotQso& mine = Qso(line);
            for (std::uint32_t other : it->second) {
                const std::uint32_t station = OwnCall(other);
                if (station == OwnCall(line) || station == f.call) {
                    continue;
                }
                const std::int64_t gap = Gap(line, other);
                if (gap > rules_.windowMinutes) {
                    continue;
                }
                const int distance = CallDistance(callTexts_[f.call], callTexts_[station]);
                if (distance > 2) {
                    continue;
                }
                const RobotQso& theirs = Qso(other);
                const bool agree = SameExchange(mine.exchRcvd, theirs.exchSent) &&
                                   SameExchange(theirs.exchRcvd, mine.exchSent);
                candidates.push_back({!agree, distance, gap, line, other});
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
            return std::tie(x.exchangesDisagree, x.distance, x.gap, x.line, x.other) <
                   std::tie(y.exchangesDisagree, y.distance, y.gap, y.line, y.other);
        });
        for (const Candidate& c : candidates) {
            if (facts_[c.line].partner == kNone && facts_[c.other].partner == kNone) {
                facts_[c.line].partner = c.other;
                facts_[c.other].partner = c.line;
                JudgePair(c.line, c.other, true);
                JudgePair(c.other, c.line, false);
            }
        }
    }

    void JudgeTheRest() {
        for (std::uint32_t line = 0; line < facts_.size(); ++line) {
            const LineFacts& f = facts_[line];
            if (!f.candidate || f.partner != kNone) {
                continue;
            }
            QsoVerdict& verdict = VerdictOf(line);
            if (stationOf_[f.call] != kNone) {
                verdict.verdict = Verdict::kNil;
                verdict.detail = "not in the log of " + callTexts_[f.call];
            } else if (loggedByOthers_[f.call]) {
                verdict.verdict = Verdict::kNoLog;
            } else {
                verdict.verdict = Verdict::kUnique;
            }
        }
    }

    // Each log's credit and score on its own, the module's scoring of a
    // log being the costliest part: in parallel.
    std::vector<LogResult> Results() {
        ParallelFor(logs_.size(),
                    [this](std::size_t i) { ResultOf(static_cast<std::uint32_t>(i)); });
        return std::move(results_);
    }

    void ResultOf(std::uint32_t i) {
        LogResult& result = results_[i];
        if (offsets_[i] != 0) {
            result.clock.push_back({logs_[i].qsos.empty() ? 0 : logs_[i].qsos.front().line,
                                    logs_[i].qsos.empty() ? 0 : logs_[i].qsos.back().line,
                                    static_cast<int>(offsets_[i]), 0});
        }
        std::vector<const RobotQso*> credited;
        long long penalties = 0;
        for (std::size_t q = 0; q < logs_[i].qsos.size(); ++q) {
            const RobotQso& qso = logs_[i].qsos[q];
            QsoVerdict& verdict = result.verdicts[q];
            if (qso.xQso) {
                // Never counts for its own log, whatever it matched.
                verdict.detail = verdict.detail.empty() ? "X-QSO" : "X-QSO; " + verdict.detail;
                continue;
            }
            int penalty = 0;
            switch (verdict.verdict) {
            case Verdict::kOk:
                verdict.credited = true;
                break;
            case Verdict::kUnique:
                verdict.credited = rules_.creditUnique;
                break;
            case Verdict::kNoLog:
                verdict.credited = rules_.creditNoLog;
                break;
            case Verdict::kNil:
                penalty = rules_.penaltyNil;
                break;
            case Verdict::kBusted:
                penalty = rules_.penaltyBusted;
                break;
            case Verdict::kBadExchange:
                penalty = rules_.penaltyBadExchange;
                break;
            default:
                break;
            }
            if (penalty != 0) {
                verdict.penalty = penalty * QsoPoints(qso);
                penalties += verdict.penalty;
            }
            if (verdict.credited) {
                credited.push_back(&qso);
            }
        }
        result.confirmed = credited.size();
        result.score = ContestScore(credited) - penalties;
    }

    const std::vector<SubmittedLog>& logs_;
    const CheckRules& rules_;
    std::vector<LogResult> results_;
    std::vector<std::uint32_t> firstLine_; // by log
    std::vector<std::uint32_t> ownCall_;   // by log
    std::vector<std::int64_t> offsets_;    // by log
    std::vector<LineFacts> facts_;         // by line

    std::vector<std::string> callTexts_;     // by call number
    std::vector<std::uint32_t> stationOf_;   // by call number: its log, or kNone
    std::vector<std::uint32_t> firstLogger_; // by call number: the first log naming it
    std::vector<bool> loggedByOthers_;       // by call number: a second log names it
    tsl::robin_map<std::string, std::uint32_t> bandModes_;
    std::uint32_t lastBandMode_ = kNone; // the last one looked up, of:
    ContestMode lastMode_ = ContestMode::kNone;
    std::string lastBand_;

    std::vector<std::uint32_t> groupStart_; // groups' lines: groupLines_[start[g], start[g+1])
    std::vector<std::uint32_t> groupLines_;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysOf(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

ContestMode ContestModeOf(std::string_view hostMode) {
    const ::stats::ContestMode* row = FindContestMode(hostMode);
    if (row == nullptr) {
        return ContestMode::kNone;
    }
    switch (row->group) {
    case ModeGroup::Cw:
        return ContestMode::kCw;
    case ModeGroup::Phone:
        return ContestMode::kPhone;
    case ModeGroup::Psk:
        return ContestMode::kPsk;
    }
    return ContestMode::kNone;
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::kOk:
        return "OK";
    case Verdict::kDupe:
        return "DUPE";
    case Verdict::kBadExchange:
        return "BAD-EXCHANGE";
    case Verdict::kBusted:
        return "BUSTED";
    case Verdict::kNil:
        return "NIL";
    case Verdict::kUnique:
        return "UNIQUE";
    case Verdict::kNoLog:
        return "NO-LOG";
    case Verdict::kRefused:
        return "REFUSED";
    case Verdict::kOut:
        return "OUT";
    case Verdict::kXQso:
        return "X-QSO";
    }
    return "?";
}

std::vector<LogResult> CrossCheck(const std::vector<SubmittedLog>& logs, const CheckRules& rules) {
    return Checker(logs, rules).Run();
}

int CallDistance(std::string_view a, std::string_view b, int cap) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    if (std::abs(n - m) > cap) {
        return cap + 1;
    }
    // Optimal string alignment over three rows.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    for (int j = 0; j <= m; ++j) {
        previous[j] = j;
    }
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowBest = current[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, before[j - 2] + 1);
            }
            current[j] = best;
            rowBest = std::min(rowBest, best);
        }
        if (rowBest > cap) {
            return cap + 1;
        }
        before.swap(previous);
        previous.swap(current);
    }
    return std::min(previous[m], cap + 1);
}

std::int64_t MinutesOf(const CivilTime& t) {
    return (DaysOf(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute;
}

CivilTime CivilOfMinutes(std::int64_t minutes) {
    std::int64_t days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const std::int64_t ofDay = minutes - days * 1440;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilTime t{};
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(ofDay / 60);
    t.minute = static_cast<int>(ofDay % 60);
    return t;
}

std::string MinutesText(std::int64_t minutes) {
    const CivilTime t = CivilOfMinutes(minutes);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return text;
}

namespace {

// "YYYY-MM-DD" and "HHMM" of a QSO line into minutes; false when either is
// no such date or time. Every QSO line passes here, so no text is built.
bool ReadDateTime(std::string_view date, std::string_view time, std::int64_t& minutes) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 4) {
        return false;
    }
    int digits[12];
    const char* at[12] = {&date[0], &date[1], &date[2], &date[3], &date[5], &date[6],
                          &date[8], &date[9], &time[0], &time[1], &time[2], &time[3]};
    for (int i = 0; i < 12; ++i) {
        if (*at[i] < '0' || *at[i] > '9') {
            return false;
        }
        digits[i] = *at[i] - '0';
    }
    CivilTime t{};
    t.year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    t.month = digits[4] * 10 + digits[5];
    t.day = digits[6] * 10 + digits[7];
    t.hour = digits[8] * 10 + digits[9];
    t.minute = digits[10] * 10 + digits[11];
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59) {
        return false;
    }
    const std::int64_t value = MinutesOf(t);
    const CivilTime back = CivilOfMinutes(value);
    if (back.day != t.day || back.month != t.month) {
        return false;
    }
    minutes = value;
    return true;
}

} // namespace

bool ReadMinutes(std::string_view text, std::int64_t& minutes) {
    if (text.size() != 15 || text[10] != ' ') {
        return false;
    }
    return ReadDateTime(text.substr(0, 10), text.substr(11), minutes);
}

RobotQso ToRobotQso(const logs::CabrilloLine& line) {
    const logs::CabrilloQso& in = line.qso;
    RobotQso qso;
    qso.line = static_cast<int>(line.number);
    qso.xQso = line.kind == logs::CabrilloLine::Kind::kXQso;
    qso.call = in.rcvdCall;
    qso.band = in.band;
    qso.modeCode = in.mode;
    // The rules' own text of the mode, so that no line holds a copy; the
    // name as read serves only the refusal below.
    const std::string hostMode = logs::CabrilloHostMode(in.mode);
    const ::stats::ContestMode* contestMode = FindContestMode(hostMode);
    qso.hostMode = contestMode != nullptr ? contestMode->hostName : std::string_view(hostMode);
    qso.mode = ContestModeOf(hostMode);
    qso.freqKhz = in.freqHz / 1000;
    qso.rstSent = in.sentRst;
    qso.exchSent = in.sentExch;
    qso.rstRcvd = in.rcvdRst;
    qso.exchRcvd = in.rcvdExch;
    const bool timed = ReadDateTime(in.date, in.time, qso.minutes);
    if (!line.problem.empty()) {
        qso.refusal = line.problem;
    } else if (!timed) {
        qso.refusal = "the date and time \"" + in.date + " " + in.time + "\" cannot be read";
    } else if (qso.band.empty()) {
        qso.refusal = "the frequency \"" + in.freq + "\" lies in no band";
    } else {
        qso.refusal = ModuleRefusal(qso);
    }
    if (contestMode == nullptr) {
        qso.hostMode = std::string_view();
    }
    return qso;
}

SubmittedLog ToSubmittedLog(const logs::CabrilloLog& log) {
    SubmittedLog submitted;
    if (const std::string* call = log.Find("CALLSIGN")) {
        submitted.call = AsciiUpper(*call);
    }
    if (const std::string* category = log.Find("CATEGORY")) {
        submitted.category = *category;
    }
    if (const std::string* claimed = log.Find("CLAIMED-SCORE")) {
        submitted.claimed = *claimed;
    }
    submitted.qsos.reserve(log.qsos.size());
    for (const logs::CabrilloLine& line : log.qsos) {
        submitted.qsos.push_back(ToRobotQso(line));
    }
    return submitted;
}

SubmittedLog ReadLogForCheck(std::string_view utf8Text) {
    // Line by line, keeping none of the lines: the check reads every log of
    // a contest, and only what it needs of each stays.
    logs::MemorySource source(utf8Text);
    logs::CabrilloReader reader(source, logs::TextEncoding::kUtf8);
    SubmittedLog submitted;
    // Room for a QSO a line, the log's QSOs being nearly all of its lines;
    // no more than its text could hold (a QSO line takes 24 characters at
    // the least), so that a text of blank lines reserves nothing to speak of.
    constexpr std::size_t kShortestQsoLine = 24;
    const auto lines = static_cast<std::size_t>(std::count(utf8Text.begin(), utf8Text.end(), '\n'));
    submitted.qsos.reserve(std::min(lines + 1, utf8Text.size() / kShortestQsoLine + 1));
    bool hasCall = false, hasCategory = false, hasClaimed = false;
    auto first = [](bool& seen, std::string& into, const std::string& value) {
        if (!seen) {
            seen = true;
            into = value;
        }
    };
    logs::CabrilloLine line;
    while (reader.Next(line)) {
        switch (line.kind) {
        case logs::CabrilloLine::Kind::kTag:
            if (line.tag == "CALLSIGN") {
                first(hasCall, submitted.call, AsciiUpper(line.value));
            } else if (line.tag == "CATEGORY") {
                first(hasCategory, submitted.category, line.value);
            } else if (line.tag == "CLAIMED-SCORE") {
                first(hasClaimed, submitted.claimed, line.value);
            }
            break;
        case logs::CabrilloLine::Kind::kQso:
        case logs::CabrilloLine::Kind::kXQso:
            submitted.qsos.push_back(ToRobotQso(line));
            break;
        case logs::CabrilloLine::Kind::kUnreadable:
            break;
        }
    }
    // A log of much text besides its QSOs gives back the room it did not use.
    if (submitted.qsos.capacity() > submitted.qsos.size() + submitted.qsos.size() / 8 + 64) {
        submitted.qsos.shrink_to_fit();
    }
    return submitted;
}

} // namespace stats::robot
