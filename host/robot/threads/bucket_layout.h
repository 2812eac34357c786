// The layout of a counting sort done by parts on threads of their own: each
// part counted its items by bucket, and they are to be laid out bucket by
// bucket, the parts in order within a bucket, so that the result is the
// same whatever thread ran which part.
#pragma once

#include <cstddef>
#include <vector>

namespace stats::robot {

// `at[part][bucket]` holds, on entry, how many of the part's items fall in
// the bucket and, on return, where the first of them goes. Returns where
// each bucket begins, and last the total.
template <typename Count>
std::vector<Count> LayOutBuckets(std::vector<std::vector<Count>>& at, std::size_t buckets) {
    std::vector<Count> start(buckets + 1, 0);
    Count total = 0;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        start[bucket] = total;
        for (std::vector<Count>& part : at) {
            const Count n = part[bucket];
            part[bucket] = total;
            total += n;
        }
    }
    start[buckets] = total;
    return start;
}

} // namespace stats::robot
