#include "host/robot/check/clock_segments.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>

#include "host/robot/check/exchange.h"
#include "host/robot/threads/bucket_layout.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

// The largest clock error looked for: a date typed a day or two off.
constexpr std::int64_t kLargestError = 3 * 24 * 60;
constexpr int kFewestLines = 3;
constexpr int kFewestPartners = 2;
constexpr int kPasses = 3;

// One line's evidence: its partner's line, and its time minus the
// partner's.
struct Sample {
    std::uint32_t line;
    std::uint32_t partner;
    std::uint32_t log; // the line's, and the partner's
    std::uint32_t partnerLog;
    std::int32_t difference; // within kLargestError
};

// The pairs of lines whose exchanges agree both ways and that agree with no
// other line of their group: unambiguous evidence of one QSO, whatever the
// times say.
std::vector<Sample> CollectSamples(const ContestLines& lines, const PairGroups& groups,
                                   const CheckRules& rules) {
    const std::size_t count = groups.Size();
    constexpr std::size_t kRuns = 64;
    const std::size_t perRun = (count + kRuns - 1) / kRuns;
    std::vector<std::vector<Sample>> found(kRuns);
    ParallelFor(kRuns, [&](std::size_t run) {
        std::vector<GroupLine> sideA, sideB;
        std::vector<std::uint32_t> agreeing; // by a: its one b, kNoLine, or kNoLine - 1 for many
        std::vector<int> agreeCountB;
        const std::size_t first = std::min(count, run * perRun);
        const std::size_t end = std::min(count, first + perRun);
        for (std::size_t g = first; g < end; ++g) {
            groups.Split(g, sideA, sideB);
            if (sideB.empty()) {
                continue;
            }
            agreeing.assign(sideA.size(), kNoLine);
            agreeCountB.assign(sideB.size(), 0);
            for (std::size_t i = 0; i < sideA.size(); ++i) {
                int agree = 0;
                for (std::size_t j = 0; j < sideB.size(); ++j) {
                    const std::int64_t d = sideA[i].minutes - sideB[j].minutes;
                    if (std::llabs(d) <= kLargestError &&
                        AgreeingDirections(lines, sideA[i], sideB[j], rules) == 2) {
                        ++agree;
                        ++agreeCountB[j];
                        agreeing[i] = static_cast<std::uint32_t>(j);
                    }
                }
                if (agree != 1) {
                    agreeing[i] = kNoLine;
                }
            }
            for (std::size_t i = 0; i < sideA.size(); ++i) {
                if (agreeing[i] == kNoLine || agreeCountB[agreeing[i]] != 1) {
                    continue;
                }
                const GroupLine& a = sideA[i];
                const GroupLine& b = sideB[agreeing[i]];
                const auto d = static_cast<std::int32_t>(a.minutes - b.minutes);
                found[run].push_back({a.line, b.line, a.log, b.log, d});
                found[run].push_back({b.line, a.line, b.log, a.log, -d});
            }
        }
        // Without the room to spare of its growth: every run's are held
        // with the contest's samples as those are laid out.
        found[run].shrink_to_fit();
    });
    // In file order: by line number across the contest, that is log by log
    // (a line has one sample at most). Each run's samples are laid out by
    // log on a thread of its own, in any order; each log's are then put in
    // order on a thread.
    const std::size_t logs = lines.Logs().size();
    std::vector<std::vector<std::size_t>> at(kRuns); // by run and log: where its next goes
    ParallelFor(kRuns, [&](std::size_t run) {
        at[run].assign(logs, 0);
        for (const Sample& sample : found[run]) {
            ++at[run][sample.log];
        }
    });
    const std::vector<std::size_t> start = LayOutBuckets(at, logs);
    std::vector<Sample> samples(start[logs]);
    ParallelFor(kRuns, [&](std::size_t run) {
        for (const Sample& sample : found[run]) {
            samples[at[run][sample.log]++] = sample;
        }
        found[run] = std::vector<Sample>();
    });
    ParallelFor(logs, [&](std::size_t log) {
        if (start[log + 1] - start[log] < 2) {
            return;
        }
        const std::uint32_t firstLine = lines.FirstLine(static_cast<std::uint32_t>(log));
        const std::vector<Sample> mine(samples.begin() + static_cast<std::ptrdiff_t>(start[log]),
                                       samples.begin() +
                                           static_cast<std::ptrdiff_t>(start[log + 1]));
        // By the line's place in its log: the sample's index, or none.
        std::vector<std::uint32_t> at(lines.EndLine(static_cast<std::uint32_t>(log)) - firstLine,
                                      kNoLine);
        for (std::size_t k = 0; k < mine.size(); ++k) {
            at[mine[k].line - firstLine] = static_cast<std::uint32_t>(k);
        }
        std::size_t out = start[log];
        for (const std::uint32_t k : at) {
            if (k != kNoLine) {
                samples[out++] = mine[k];
            }
        }
    });
    return samples;
}

// The difference that most of the values at `at` show, give or take a
// minute (7, 8 and 9 minutes are all 8); of equals, the one more values
// show exactly, then the nearest to nothing.
std::int64_t ModeOf(const std::vector<std::int64_t>& values, const std::vector<std::size_t>& at) {
    std::map<std::int64_t, int> counts;
    for (std::size_t i : at) {
        ++counts[values[i]];
    }
    auto count = [&](std::int64_t v) {
        const auto it = counts.find(v);
        return it == counts.end() ? 0 : it->second;
    };
    std::int64_t best = 0;
    int bestBand = -1, bestExact = 0;
    for (const auto& [value, n] : counts) {
        const int band = count(value - 1) + n + count(value + 1);
        if (band > bestBand || (band == bestBand && n > bestExact) ||
            (band == bestBand && n == bestExact && std::llabs(value) < std::llabs(best))) {
            best = value;
            bestBand = band;
            bestExact = n;
        }
    }
    return best;
}

constexpr std::int64_t kRight = 0;
constexpr std::int64_t kNoise = std::numeric_limits<std::int64_t>::min();

// A segment's lines (numbered across the contest, inclusive) and the
// minutes their log's clock is off there.
struct Correction {
    std::uint32_t first;
    std::uint32_t last;
    std::int64_t offset;
};

// The correction of a line, of its log's corrections (the last that holds
// it, as they are laid down in order).
std::int64_t CorrectionOf(const std::vector<Correction>& corrections, std::uint32_t line) {
    for (auto c = corrections.rbegin(); c != corrections.rend(); ++c) {
        if (line >= c->first && line <= c->last) {
            return c->offset;
        }
    }
    return 0;
}

// One log's segments from its samples [begin, end), each difference
// corrected by the partner's own clock as found so far. Each sample is
// labelled with the offset it shows: right (within the window), one of the
// offsets that enough lines and partners show (the most common difference,
// give or take a minute), or noise, which breaks no run. Runs of one
// offset in file order with enough evidence of their own are the segments.
void SegmentsOf(const ContestLines& lines, const CheckRules& rules,
                const std::vector<Sample>& samples, std::size_t begin, std::size_t end,
                const std::vector<std::vector<Correction>>& partnerCorrections,
                std::vector<ClockSegment>& segments, std::vector<Correction>& corrections) {
    const std::size_t n = end - begin;
    std::vector<std::int64_t> differences(n), labels(n, kRight);
    std::vector<std::size_t> open;
    for (std::size_t s = 0; s < n; ++s) {
        const Sample& sample = samples[begin + s];
        differences[s] =
            sample.difference + CorrectionOf(partnerCorrections[sample.partnerLog], sample.partner);
        if (std::llabs(differences[s]) > rules.windowMinutes) {
            open.push_back(s);
        }
    }
    // At least kFewestPartners different partners' logs: counted no further.
    auto enoughPartners = [&](const std::vector<std::size_t>& at) {
        std::uint32_t seen[kFewestPartners];
        int distinct = 0;
        for (std::size_t s : at) {
            const std::uint32_t log = samples[begin + s].partnerLog;
            if (std::find(seen, seen + distinct, log) == seen + distinct) {
                seen[distinct++] = log;
                if (distinct == kFewestPartners) {
                    return true;
                }
            }
        }
        return false;
    };
    auto enough = [&](const std::vector<std::size_t>& at) {
        return static_cast<int>(at.size()) >= kFewestLines && enoughPartners(at);
    };
    while (!open.empty()) {
        const std::int64_t mode = ModeOf(differences, open);
        std::vector<std::size_t> near, rest;
        for (std::size_t s : open) {
            (std::llabs(differences[s] - mode) <= 1 ? near : rest).push_back(s);
        }
        const std::int64_t label = enough(near) ? mode : kNoise;
        for (std::size_t s : near) {
            labels[s] = label;
        }
        open.swap(rest);
    }
    // The runs of each label, noise between their samples included. A run
    // without evidence of its own becomes noise, and the runs on either side
    // of it may then join: a partner whose clock is off the same way, or a
    // few lines with other errors, break no segment.
    auto runFrom = [&](std::size_t s, std::vector<std::size_t>& run) {
        run.clear();
        std::size_t next = s;
        for (; next < n && (labels[next] == labels[s] || labels[next] == kNoise); ++next) {
            if (labels[next] == labels[s]) {
                run.push_back(next);
            }
        }
        return next;
    };
    std::vector<std::size_t> run;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = 0; s < n;) {
            if (labels[s] == kNoise) {
                ++s;
                continue;
            }
            const std::size_t next = runFrom(s, run);
            if (!enough(run)) {
                for (std::size_t r : run) {
                    labels[r] = kNoise;
                }
                changed = true;
            }
            s = next;
        }
    }
    // The samples that may say a line is right: labelled, or within the
    // window.
    std::size_t firstLabelled = n, lastLabelled = n;
    for (std::size_t s = 0; s < n; ++s) {
        if (labels[s] != kNoise || std::llabs(differences[s]) <= rules.windowMinutes) {
            lastLabelled = s;
            firstLabelled = std::min(firstLabelled, s);
        }
    }
    for (std::size_t s = 0; s < n;) {
        if (labels[s] == kNoise || labels[s] == kRight) {
            ++s;
            continue;
        }
        const std::int64_t offset = labels[s];
        s = runFrom(s, run);
        if (!enough(run)) {
            continue;
        }
        // The first segment of the log reaches back to its first line, the
        // last to its last line, where no line says otherwise.
        const std::uint32_t log = samples[begin].log;
        const std::uint32_t firstLine =
            run.front() == firstLabelled ? lines.FirstLine(log) : samples[begin + run.front()].line;
        const std::uint32_t lastLine =
            run.back() == lastLabelled ? lines.EndLine(log) - 1 : samples[begin + run.back()].line;
        corrections.push_back({firstLine, lastLine, offset});
        segments.push_back({lines.Qso(firstLine).line, lines.Qso(lastLine).line,
                            static_cast<int>(offset), static_cast<int>(run.size())});
    }
}

} // namespace

ClockFindings FindClockSegments(const ContestLines& lines, const PairGroups& groups,
                                const CheckRules& rules) {
    const std::vector<Sample> samples = CollectSamples(lines, groups, rules);
    const std::size_t logs = lines.Logs().size();
    std::vector<std::size_t> byLog(logs + 1, 0);
    for (const Sample& s : samples) {
        ++byLog[s.log + 1];
    }
    for (std::size_t i = 1; i <= logs; ++i) {
        byLog[i] += byLog[i - 1];
    }
    // Again and again, each time every difference corrected by the partner's
    // segments found the time before, so that a partner whose own clock is
    // off does not make this log look off.
    ClockFindings findings;
    std::vector<std::vector<Correction>> corrections(logs); // by log, of the pass before
    for (int pass = 0; pass < kPasses; ++pass) {
        std::vector<std::vector<ClockSegment>> segments(logs);
        std::vector<std::vector<Correction>> next(logs);
        ParallelFor(logs, [&](std::size_t log) {
            SegmentsOf(lines, rules, samples, byLog[log], byLog[log + 1], corrections,
                       segments[log], next[log]);
        });
        corrections.swap(next);
        findings.byLog.swap(segments);
    }
    findings.correction.resize(lines.Size());
    ParallelFor(logs, [&](std::size_t log) {
        for (const Correction& c : corrections[log]) {
            std::fill(findings.correction.begin() + c.first,
                      findings.correction.begin() + c.last + 1,
                      static_cast<std::int32_t>(c.offset));
        }
    });
    return findings;
}

} // namespace stats::robot
