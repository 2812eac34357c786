#include "host/robot/check/verdicts.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>

#include "base/text.h"
#include "host/robot/check/busts.h"
#include "host/robot/check/call_distance.h"
#include "host/robot/check/exchange.h"
#include "host/robot/check/minutes.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

// Lines whose partners are asked for ahead of the one judged.
constexpr std::uint32_t kAhead = 16;

// The parts end to end, in one allocation.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

class Judge {
  public:
    Judge(const ContestLines& lines, const CheckRules& rules, const Links& links,
          const std::vector<std::int64_t>& times, std::vector<LogResult>& results)
        : lines_(lines), rules_(rules), links_(links), times_(times), results_(results) {}

    void Run() {
        nil_.resize(lines_.Logs().size());
        unreadable_.assign(lines_.Logs().size(), 0);
        ParallelFor(lines_.Logs().size(), [this](std::size_t log) {
            const std::uint32_t end = lines_.EndLine(static_cast<std::uint32_t>(log));
            for (std::uint32_t line = lines_.FirstLine(static_cast<std::uint32_t>(log)); line < end;
                 ++line) {
                // The partners' lines are across the contest: asked for ahead.
                if (line + kAhead < end && links_.other[line + kAhead] != kNoLine) {
                    lines_.Prefetch(links_.other[line + kAhead]);
                }
                JudgeLine(line);
                if (!lines_.Facts(line).matchable) {
                    unreadable_[log] = 1;
                } else if (VerdictOf(line).verdict == Verdict::kNil) {
                    nil_[log].push_back(line);
                }
            }
        });
        ExcuseUnreadable();
        FindNearest();
    }

  private:
    QsoVerdict& VerdictOf(std::uint32_t line) {
        const LineRef ref = lines_.Ref(line);
        return results_[ref.log].verdicts[ref.qso];
    }
    // The line's time was corrected to match: its log's clock is off there.
    bool Corrected(std::uint32_t line) const { return times_[line] != lines_.Facts(line).minutes; }
    // The time the line is judged at: as logged where the committee does not
    // correct clocks.
    std::int64_t JudgedTime(std::uint32_t line) const {
        return rules_.correctClock ? times_[line] : lines_.Facts(line).minutes;
    }
    std::string_view StationCall(std::uint32_t line) const {
        return std::string_view(lines_.Logs()[lines_.Facts(line).log].call);
    }

    void JudgeLine(std::uint32_t line) {
        const LineFacts& facts = lines_.Facts(line);
        QsoVerdict& verdict = VerdictOf(line);
        const bool tied = links_.Tied(line);
        if (tied) {
            verdict.partner = lines_.Ref(links_.other[line]);
        }
        if (facts.refused) {
            // The owner loses it; a line the module's rules refuse still
            // confirms its partner's.
            verdict.verdict = Verdict::kRefused;
            verdict.detail = std::string(std::string_view(lines_.Qso(line).refusal));
            return;
        }
        if (facts.xQso) {
            verdict.verdict = Verdict::kXQso;
            verdict.detail = "not scored";
            return;
        }
        if (rules_.hasPeriod &&
            (JudgedTime(line) < rules_.startMinutes || JudgedTime(line) > rules_.endMinutes)) {
            verdict.verdict = Verdict::kOut;
            verdict.detail = "outside the contest period";
            verdict.partner = LineRef();
            return;
        }
        if (tied && !rules_.correctClock && Corrected(line)) {
            // Judged as logged: at the time written, the other log holds
            // nothing.
            verdict.partner = LineRef();
            Unmatched(line);
            return;
        }
        switch (links_.kind[line]) {
        case LinkKind::kNone:
            Unmatched(line);
            return;
        case LinkKind::kBusted:
            verdict.verdict = Verdict::kBusted;
            verdict.detail = std::string(StationCall(links_.other[line]));
            return;
        case LinkKind::kMatched:
        case LinkKind::kBustedByOther:
            JudgePair(line, links_.other[line]);
            return;
        }
    }

    // One side of a matched pair (or the right side of a bust): its own
    // exchange received against what the other logged as sent, and the
    // other's errors as the detail of an OK.
    void JudgePair(std::uint32_t line, std::uint32_t other) {
        QsoVerdict& verdict = VerdictOf(line);
        if (Received(lines_, line, other, rules_) == Agreement::kDisagree) {
            const RobotQso& theirs = lines_.Qso(other);
            verdict.verdict = Verdict::kBadExchange;
            verdict.detail = rules_.compareReport ? Joined({std::string_view(theirs.rstSent), " ",
                                                            std::string_view(theirs.exchSent)})
                                                  : std::string(std::string_view(theirs.exchSent));
            return;
        }
        verdict.verdict = Verdict::kOk;
        if (lines_.Facts(other).call != lines_.OwnCall(line)) {
            verdict.detail =
                Joined({StationCall(other), " logged ", std::string_view(lines_.Qso(other).call)});
        } else if (Received(lines_, other, line, rules_) == Agreement::kDisagree) {
            const RobotQso& theirs = lines_.Qso(other);
            verdict.detail =
                rules_.compareReport
                    ? Joined({StationCall(other), " logged ", std::string_view(theirs.rstRcvd), " ",
                              std::string_view(theirs.exchRcvd)})
                    : Joined({StationCall(other), " logged ", std::string_view(theirs.exchRcvd)});
        } else if (!rules_.correctClock && Corrected(other)) {
            const std::int64_t off = lines_.Facts(other).minutes - times_[other];
            verdict.detail = "the other log's time is off by " + std::to_string(off) + " minutes";
        }
    }

    void Unmatched(std::uint32_t line) {
        QsoVerdict& verdict = VerdictOf(line);
        const std::uint32_t call = lines_.Facts(line).call;
        const std::uint32_t station = lines_.StationOf(call);
        if (station != kNoLine && station != lines_.Facts(line).log) {
            verdict.verdict = Verdict::kNil;
            verdict.detail = "not in the log of " + lines_.CallText(call);
        } else if (lines_.LoggedByOthers(call)) {
            verdict.verdict = Verdict::kNoLog;
        } else {
            verdict.verdict = Verdict::kUnique;
        }
    }

    // A line the other log holds but our reader could not read (no call,
    // band or time) does not make this one NIL: each such line excuses the
    // nearest NIL line naming its station that it may be, by whatever it has
    // of a call, band and time.
    void ExcuseUnreadable() {
        if (std::find(unreadable_.begin(), unreadable_.end(), 1) == unreadable_.end()) {
            return;
        }
        std::vector<std::vector<std::uint32_t>> nilByStation(lines_.Logs().size());
        for (const std::vector<std::uint32_t>& lines : nil_) {
            for (const std::uint32_t line : lines) {
                nilByStation[lines_.StationOf(lines_.Facts(line).call)].push_back(line);
            }
        }
        // A log's unreadable lines excuse only NIL lines naming its station:
        // each log on a thread, its lines in order.
        ParallelFor(lines_.Logs().size(), [&](std::size_t log) {
            for (std::uint32_t line = lines_.FirstLine(static_cast<std::uint32_t>(log));
                 line < lines_.EndLine(static_cast<std::uint32_t>(log)); ++line) {
                if (lines_.Facts(line).matchable || lines_.Facts(line).xQso) {
                    continue;
                }
                const std::uint32_t nil = NilLineFor(line, nilByStation[log]);
                if (nil != kNoLine) {
                    QsoVerdict& verdict = VerdictOf(nil);
                    verdict.verdict = Verdict::kOk;
                    verdict.detail = "the other log's line could not be read";
                    verdict.partner = lines_.Ref(line);
                }
            }
        });
    }

    // Of the NIL lines naming the unreadable line's station, the nearest it
    // may be.
    std::uint32_t NilLineFor(std::uint32_t unreadable,
                             const std::vector<std::uint32_t>& candidates) {
        const RobotQso& u = lines_.Qso(unreadable);
        std::uint32_t best = kNoLine;
        std::int64_t bestGap = 0;
        for (std::uint32_t line : candidates) {
            if (VerdictOf(line).verdict != Verdict::kNil) {
                continue; // excused already
            }
            const RobotQso& q = lines_.Qso(line);
            if (!u.call.empty() &&
                CallDistance(AsciiUpper(u.call), StationCall(line)) > kBustDistance) {
                continue;
            }
            if (!u.band.empty() && u.band != q.band) {
                continue;
            }
            std::int64_t gap = 0;
            if (u.minutes != kNoTime) {
                gap = std::llabs(u.minutes - times_[line]);
                if (gap > rules_.windowMinutes) {
                    continue;
                }
            }
            if (best == kNoLine || gap < bestGap) {
                best = line;
                bestGap = gap;
            }
        }
        return best;
    }

    // For each NIL line, the other log's lines nearest in time that name
    // this station or a call two edits from it.
    void FindNearest() {
        const std::size_t logs = lines_.Logs().size();
        // Each log's lines by time, built only for logs some NIL line names.
        std::vector<std::vector<Timed>> byTime(logs);
        std::vector<char> wanted(logs, 0);
        for (const std::vector<std::uint32_t>& lines : nil_) {
            for (const std::uint32_t line : lines) {
                if (VerdictOf(line).verdict == Verdict::kNil) {
                    wanted[lines_.StationOf(lines_.Facts(line).call)] = 1;
                }
            }
        }
        ParallelFor(logs, [&](std::size_t log) {
            if (!wanted[log]) {
                return;
            }
            std::vector<Timed>& order = byTime[log];
            for (std::uint32_t line = lines_.FirstLine(static_cast<std::uint32_t>(log));
                 line < lines_.EndLine(static_cast<std::uint32_t>(log)); ++line) {
                if (lines_.Facts(line).matchable) {
                    order.push_back({times_[line], lines_.Facts(line).call, line});
                }
            }
            std::stable_sort(order.begin(), order.end(),
                             [](const Timed& a, const Timed& b) { return a.time < b.time; });
        });
        // The calls' letters, runs of calls on a thread each.
        constexpr std::size_t kRun = 4096;
        letters_.resize(lines_.Calls());
        ParallelFor((letters_.size() + kRun - 1) / kRun, [&](std::size_t run) {
            const std::size_t end = std::min(letters_.size(), (run + 1) * kRun);
            for (std::size_t call = run * kRun; call < end; ++call) {
                letters_[call] = CallLetters(lines_.CallText(static_cast<std::uint32_t>(call)));
            }
        });
        ParallelFor(logs, [&](std::size_t log) {
            for (const std::uint32_t line : nil_[log]) {
                if (VerdictOf(line).verdict == Verdict::kNil) {
                    Nearest(line, byTime[lines_.StationOf(lines_.Facts(line).call)]);
                }
            }
        });
    }

    // A line of a log by time, with the call it names.
    struct Timed {
        std::int64_t time;
        std::uint32_t call;
        std::uint32_t line;
    };

    void Nearest(std::uint32_t line, const std::vector<Timed>& order) {
        const std::int64_t t = times_[line];
        const std::string_view own = StationCall(line);
        const std::uint32_t ownCall = lines_.OwnCall(line);
        auto it = std::lower_bound(order.begin(), order.end(), t - kNearestMinutes,
                                   [](const Timed& l, std::int64_t v) { return l.time < v; });
        std::vector<std::pair<std::int64_t, std::uint32_t>> near;
        const std::uint64_t ownLetters = CallLetters(own);
        for (; it != order.end() && it->time <= t + kNearestMinutes; ++it) {
            const std::uint32_t call = it->call;
            if (call == ownCall || (MayBeWithin(letters_[call], ownLetters, kBustDistance) &&
                                    CallDistance(lines_.CallText(call), own) <= kBustDistance)) {
                near.emplace_back(std::llabs(it->time - t), it->line);
            }
        }
        std::sort(near.begin(), near.end());
        QsoVerdict& verdict = VerdictOf(line);
        for (std::size_t k = 0; k < near.size() && k < kNearestLines; ++k) {
            verdict.nearest.push_back(lines_.Ref(near[k].second));
        }
    }

    const ContestLines& lines_;
    const CheckRules& rules_;
    const Links& links_;
    const std::vector<std::int64_t>& times_;
    std::vector<LogResult>& results_;
    std::vector<std::vector<std::uint32_t>> nil_; // by log: its NIL lines as judged, in order
    std::vector<char> unreadable_;                // by log: it has a line not read
    std::vector<std::uint64_t> letters_;          // by call: CallLetters
};

} // namespace

void JudgeLines(const ContestLines& lines, const CheckRules& rules, const Links& links,
                const std::vector<std::int64_t>& times, std::vector<LogResult>& results) {
    Judge(lines, rules, links, times, results).Run();
}

} // namespace stats::robot
