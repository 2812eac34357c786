#include "host/robot/check/pair_groups.h"

#include <algorithm>

#include "host/robot/threads/bucket_layout.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {

// Bucketed by the lower call's number, then each bucket (a station's QSOs, a
// few thousand lines) sorted, so that no step reaches across the contest at
// random. Within a group the lines stay in file order. The lines are
// bucketed in chunks on threads of their own, in any order: the sort puts
// each bucket in one order.
PairGroups::PairGroups(const ContestLines& lines) {
    const auto count = static_cast<std::uint32_t>(lines.Size());
    const std::size_t buckets = lines.Calls();
    constexpr std::size_t kChunks = 16;
    const std::uint32_t perChunk = (count + kChunks - 1) / kChunks;
    auto forChunk = [&](std::size_t chunk, const auto& work) {
        const std::uint32_t first = std::min<std::uint32_t>(count, chunk * perChunk);
        const std::uint32_t end = std::min<std::uint32_t>(count, first + perChunk);
        for (std::uint32_t line = first; line < end; ++line) {
            const LineFacts& f = lines.Facts(line);
            const std::uint32_t own = lines.OwnCallOfLog(f.log);
            if (f.matchable && f.call != own) {
                work(line, f, own);
            }
        }
    };
    // By chunk, each bucket's lines; then where each chunk's share of each
    // bucket begins.
    std::vector<std::vector<std::uint32_t>> at(kChunks);
    ParallelFor(kChunks, [&](std::size_t chunk) {
        at[chunk].assign(buckets, 0);
        forChunk(chunk, [&](std::uint32_t, const LineFacts& f, std::uint32_t own) {
            ++at[chunk][std::min(own, f.call)];
        });
    });
    const std::vector<std::uint32_t> bucketStart = LayOutBuckets(at, buckets);
    const std::uint32_t total = bucketStart[buckets];
    members_.resize(total);
    ParallelFor(kChunks, [&](std::size_t chunk) {
        forChunk(chunk, [&](std::uint32_t line, const LineFacts& f, std::uint32_t own) {
            const std::uint64_t hi = std::max(own, f.call);
            members_[at[chunk][std::min(own, f.call)]++] = {
                (hi << 32) | f.bandMode, {f.minutes, f.exchSent, f.exchRcvd, line, f.log}};
        });
        at[chunk] = std::vector<std::uint32_t>();
    });
    // Each bucket sorted on its own and its groups found: runs of buckets
    // in parallel, their groups then laid end to end.
    constexpr std::size_t kRuns = 64;
    const std::size_t perRun = (buckets + kRuns - 1) / kRuns;
    std::vector<std::vector<std::uint32_t>> starts(kRuns);
    ParallelFor(kRuns, [&](std::size_t run) {
        const std::size_t first = std::min(buckets, run * perRun);
        const std::size_t end = std::min(buckets, first + perRun);
        for (std::size_t c = first; c < end; ++c) {
            const auto from = members_.begin() + bucketStart[c];
            const auto to = members_.begin() + bucketStart[c + 1];
            std::sort(from, to, [](const Member& x, const Member& y) {
                return x.key != y.key ? x.key < y.key : x.line.line < y.line.line;
            });
            for (std::uint32_t m = bucketStart[c]; m < bucketStart[c + 1]; ++m) {
                if (m == bucketStart[c] || members_[m].key != members_[m - 1].key) {
                    starts[run].push_back(m);
                }
            }
        }
    });
    for (const std::vector<std::uint32_t>& some : starts) {
        start_.insert(start_.end(), some.begin(), some.end());
    }
    start_.push_back(total);
}

void PairGroups::Split(std::size_t g, std::vector<GroupLine>& sideA,
                       std::vector<GroupLine>& sideB) const {
    sideA.clear();
    sideB.clear();
    const std::uint32_t firstLog = members_[start_[g]].line.log;
    for (std::uint32_t at = start_[g]; at < start_[g + 1]; ++at) {
        (members_[at].line.log == firstLog ? sideA : sideB).push_back(members_[at].line);
    }
}

} // namespace stats::robot
