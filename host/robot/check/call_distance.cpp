/*
 * Computes the optimal-string-alignment distance with a cap, using three rolling rows so that each
 * row can reach two rows back for a transposition. CallLetters gives the cheap bit-set prefilter
 * that is tested before this.
 */
#include "host/robot/check/call_distance.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace stats::robot {

int CallDistance(std::string_view a, std::string_view b, int cap) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    // The length difference is a lower bound on the distance, so larger gaps are rejected without
    // building any rows.
    if (std::abs(n - m) > cap) {
        return cap + 1;
    }
    // Three rows; on the stack for any call (the bust search compares many
    // pairs), on the heap beyond.
    constexpr int kOnStack = 40;
    int stackRows[3][kOnStack + 1];
    std::vector<int> heapRows;
    int* rows[3];
    if (m <= kOnStack) {
        rows[0] = stackRows[0];
        rows[1] = stackRows[1];
        rows[2] = stackRows[2];
    } else {
        heapRows.resize(3 * static_cast<std::size_t>(m + 1));
        for (int r = 0; r < 3; ++r) {
            rows[r] = heapRows.data() + r * (m + 1);
        }
    }
    int* before = rows[0];
    int* previous = rows[1];
    int* current = rows[2];
    for (int j = 0; j <= m; ++j) {
        previous[j] = j;
    }
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowBest = current[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // This is an adjacent transposition. For "AB" against "BA", two substitutions cost 2,
            // but before[0] + 1 gives 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, before[j - 2] + 1);
            }
            current[j] = best;
            rowBest = std::min(rowBest, best);
        }
        // A row's minimum never drops in later rows, so once it passes the cap the answer is cap +
        // 1.
        if (rowBest > cap) {
            return cap + 1;
        }
        std::swap(before, previous);
        // The oldest row becomes `current` and is overwritten next. After the last row, `previous`
        // holds the final row; when `a` is empty, that is the first row, giving m.
        std::swap(previous, current);
    }
    return std::min(previous[m], cap + 1);
}

std::uint64_t CallLetters(std::string_view call) {
    std::uint64_t letters = 0;
    for (const char c : call) {
        // Only the low six bits are kept, so 'A' (65) sets bit 1, and characters 64 apart share a
        // bit.
        letters |= std::uint64_t{1} << (static_cast<unsigned char>(c) & 63);
    }
    return letters;
}

} // namespace stats::robot
