#include "host/robot/check/matching.h"

#include <algorithm>
#include <tuple>

#include "host/robot/check/exchange.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

struct Pairing {
    int disagreeing; // directions whose exchanges do not agree: fewer wins
    std::int64_t gap;
    std::uint32_t a, b;
};

bool Before(const Pairing& x, const Pairing& y) {
    return std::tie(x.disagreeing, x.gap, x.a, x.b) < std::tie(y.disagreeing, y.gap, y.a, y.b);
}

// Groups whose lines are asked for ahead of the one matched.
constexpr std::size_t kAhead = 8;

} // namespace

void MatchPairs(const ContestLines& lines, const PairGroups& groups, const CheckRules& rules,
                const std::vector<std::int64_t>& times, Links& links) {
    const std::size_t count = groups.Size();
    constexpr std::size_t kRuns = 256;
    const std::size_t perRun = (count + kRuns - 1) / kRuns;
    ParallelFor(kRuns, [&](std::size_t run) {
        std::vector<std::uint32_t> sideA, sideB;
        std::vector<Pairing> pairings;
        const std::size_t first = std::min(count, run * perRun);
        const std::size_t end = std::min(count, first + perRun);
        for (std::size_t g = first; g < end; ++g) {
            if (g + kAhead < end) {
                groups.Prefetch(g + kAhead);
            }
            groups.Split(g, sideA, sideB);
            if (sideB.empty()) {
                continue;
            }
            pairings.clear();
            for (std::uint32_t a : sideA) {
                if (links.Tied(a)) {
                    continue;
                }
                for (std::uint32_t b : sideB) {
                    if (links.Tied(b)) {
                        continue;
                    }
                    const std::int64_t gap =
                        times[a] > times[b] ? times[a] - times[b] : times[b] - times[a];
                    if (gap <= rules.windowMinutes) {
                        const int agreeing = AgreeingDirections(lines, a, b, rules);
                        pairings.push_back({2 - agreeing, gap, a, b});
                    }
                }
            }
            std::sort(pairings.begin(), pairings.end(), Before);
            for (const Pairing& p : pairings) {
                if (!links.Tied(p.a) && !links.Tied(p.b)) {
                    links.Tie(p.a, LinkKind::kMatched, p.b, LinkKind::kMatched);
                }
            }
        }
    });
}

} // namespace stats::robot
