#include "host/robot/check/pair_groups.h"

#include <algorithm>

#include "host/robot/threads/parallel_for.h"

namespace stats::robot {

// Bucketed by the lower call's number, then each bucket (a station's QSOs, a
// few thousand lines) sorted, so that no step reaches across the contest at
// random. Within a group the lines stay in file order.
PairGroups::PairGroups(const ContestLines& lines) {
    struct Entry {
        std::uint64_t key; // the higher call, then band and mode
        std::uint32_t line;
    };
    auto takesPart = [&](std::uint32_t line) {
        const LineFacts& f = lines.Facts(line);
        return f.matchable && f.call != lines.OwnCall(line);
    };
    const auto count = static_cast<std::uint32_t>(lines.Size());
    std::vector<std::uint32_t> bucketStart(lines.Calls() + 1, 0);
    for (std::uint32_t line = 0; line < count; ++line) {
        if (takesPart(line)) {
            ++bucketStart[std::min(lines.OwnCall(line), lines.Facts(line).call) + 1];
        }
    }
    for (std::size_t c = 1; c < bucketStart.size(); ++c) {
        bucketStart[c] += bucketStart[c - 1];
    }
    std::vector<Entry> entries(bucketStart.back());
    {
        std::vector<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        for (std::uint32_t line = 0; line < count; ++line) {
            if (takesPart(line)) {
                const std::uint32_t own = lines.OwnCall(line);
                const std::uint32_t call = lines.Facts(line).call;
                const std::uint64_t hi = std::max(own, call);
                entries[fill[std::min(own, call)]++] = {(hi << 32) | lines.Facts(line).bandMode,
                                                        line};
            }
        }
    }
    // Each bucket sorted on its own and its lines' facts gathered: runs of
    // buckets in parallel.
    const std::size_t buckets = bucketStart.size() - 1;
    constexpr std::size_t kRuns = 64;
    constexpr std::size_t kAhead = 16; // lines whose facts are asked for ahead
    const std::size_t perRun = (buckets + kRuns - 1) / kRuns;
    members_.resize(entries.size());
    ParallelFor(kRuns, [&](std::size_t run) {
        const std::size_t first = std::min(buckets, run * perRun);
        const std::size_t end = std::min(buckets, first + perRun);
        for (std::size_t c = first; c < end; ++c) {
            std::sort(entries.begin() + bucketStart[c], entries.begin() + bucketStart[c + 1],
                      [](const Entry& x, const Entry& y) {
                          return x.key != y.key ? x.key < y.key : x.line < y.line;
                      });
        }
        for (std::size_t at = bucketStart[first]; at < bucketStart[end]; ++at) {
            if (at + kAhead < bucketStart[end]) {
                lines.Prefetch(entries[at + kAhead].line);
            }
            const LineFacts& f = lines.Facts(entries[at].line);
            members_[at] = {f.minutes, f.exchSent, f.exchRcvd, entries[at].line, f.log};
        }
    });
    for (std::size_t c = 0; c < buckets; ++c) {
        for (std::size_t at = bucketStart[c]; at < bucketStart[c + 1]; ++at) {
            if (at == bucketStart[c] || entries[at].key != entries[at - 1].key) {
                start_.push_back(static_cast<std::uint32_t>(at));
            }
        }
    }
    start_.push_back(static_cast<std::uint32_t>(entries.size()));
}

void PairGroups::Split(std::size_t g, std::vector<GroupLine>& sideA,
                       std::vector<GroupLine>& sideB) const {
    sideA.clear();
    sideB.clear();
    const std::uint32_t firstLog = members_[start_[g]].log;
    for (std::uint32_t at = start_[g]; at < start_[g + 1]; ++at) {
        (members_[at].log == firstLog ? sideA : sideB).push_back(members_[at]);
    }
}

} // namespace stats::robot
