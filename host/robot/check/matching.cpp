/*
 * Pairs the two stations' lines of each QSO within each pair group. The groups are split into 256
 * runs that are worked in parallel. For each group, every untied line of side A is set against
 * every untied line of side B, and the pairs within windowMinutes become candidates. The
 * candidates are ranked by fewer disagreeing directions, then by the smaller time gap, then by
 * line numbers, and are tied greedily in that order. The two MatchPairs overloads differ only in
 * where each line's time comes from.
 */
#include "host/robot/check/matching.h"

#include <algorithm>
#include <tuple>

#include "host/robot/check/exchange.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

struct Pairing {
    int disagreeing; // directions whose exchanges do not agree: fewer wins
    // The absolute difference in minutes between the two lines' times.
    std::int64_t gap;
    std::uint32_t a, b;
};

// The two line numbers make the order total, so the ties made do not depend on how the sort
// arranges equal candidates.
bool Before(const Pairing& x, const Pairing& y) {
    return std::tie(x.disagreeing, x.gap, x.a, x.b) < std::tie(y.disagreeing, y.gap, y.a, y.b);
}

// Matches the lines not yet tied at the times timeOf(GroupLine) gives.
template <typename TimeOf>
void Match(const ContestLines& lines, const PairGroups& groups, const CheckRules& rules,
           Links& links, const TimeOf& timeOf) {
    const std::size_t count = groups.Size();
    constexpr std::size_t kRuns = 256;
    // Ceiling division: for example, 1000 groups give 4 groups a run, and runs past the end get an
    // empty range.
    const std::size_t perRun = (count + kRuns - 1) / kRuns;
    ParallelFor(kRuns, [&](std::size_t run) {
        std::vector<GroupLine> sideA, sideB;
        std::vector<Pairing> pairings;
        const std::size_t first = std::min(count, run * perRun);
        const std::size_t end = std::min(count, first + perRun);
        for (std::size_t g = first; g < end; ++g) {
            groups.Split(g, sideA, sideB);
            // A group whose lines all come from one log has nothing to pair with.
            if (sideB.empty()) {
                continue;
            }
            pairings.clear();
            for (const GroupLine& a : sideA) {
                // Lines tied in an earlier pass, such as the match on logged times before the
                // clock-corrected match, keep their ties.
                if (links.Tied(a.line)) {
                    continue;
                }
                const std::int64_t timeA = timeOf(a);
                for (const GroupLine& b : sideB) {
                    if (links.Tied(b.line)) {
                        continue;
                    }
                    const std::int64_t timeB = timeOf(b);
                    const std::int64_t gap = timeA > timeB ? timeA - timeB : timeB - timeA;
                    if (gap <= rules.windowMinutes) {
                        const int agreeing = AgreeingDirections(lines, a, b, rules);
                        // Subtracting from 2 makes the ascending sort put pairs that agree both
                        // ways first.
                        pairings.push_back({2 - agreeing, gap, a.line, b.line});
                    }
                }
            }
            std::sort(pairings.begin(), pairings.end(), Before);
            for (const Pairing& p : pairings) {
                // A pair is skipped when either of its lines has already taken a better-ranked
                // pair. Runs write Links at the same time and rely on each line belonging to a
                // single group.
                if (!links.Tied(p.a) && !links.Tied(p.b)) {
                    links.Tie(p.a, LinkKind::kMatched, p.b, LinkKind::kMatched);
                }
            }
        }
    });
}

} // namespace

void MatchPairs(const ContestLines& lines, const PairGroups& groups, const CheckRules& rules,
                const std::vector<std::int64_t>& times, Links& links) {
    // The times vector is indexed by the line's number in the contest, not by its place in the
    // group.
    Match(lines, groups, rules, links, [&times](const GroupLine& l) { return times[l.line]; });
}

void MatchPairs(const ContestLines& lines, const PairGroups& groups, const CheckRules& rules,
                Links& links) {
    Match(lines, groups, rules, links, [](const GroupLine& l) { return l.minutes; });
}

} // namespace stats::robot
