// Matching: each QSO line paired with the other station's line of the same
// QSO, within the pair's group, inside the time window. Among several
// candidates the pair whose exchanges agree wins over the nearer in time.
#pragma once

#include <cstdint>
#include <vector>

#include "host/robot/check/contest_lines.h"
#include "host/robot/check/pair_groups.h"

namespace stats::robot {

// How a line is tied to the other log's line of its QSO.
enum class LinkKind : std::uint8_t {
    kNone,
    kMatched,      // both lines name each other's station
    kBusted,       // this line's call is wrong; the other line is the QSO's
    kBustedByOther // the other line's call is wrong, this one is right
};

// The matching's output, by line: the line it is tied to, and how.
struct Links {
    explicit Links(std::size_t lines) : other(lines, kNoLine), kind(lines, LinkKind::kNone) {}

    bool Tied(std::uint32_t line) const { return kind[line] != LinkKind::kNone; }
    void Tie(std::uint32_t a, LinkKind kindA, std::uint32_t b, LinkKind kindB) {
        other[a] = b;
        kind[a] = kindA;
        other[b] = a;
        kind[b] = kindB;
    }

    void Untie(std::uint32_t a) {
        const std::uint32_t b = other[a];
        other[a] = other[b] = kNoLine;
        kind[a] = kind[b] = LinkKind::kNone;
    }

    std::vector<std::uint32_t> other;
    std::vector<LinkKind> kind;
};

// Matches the lines not yet tied, at the given times (by line): groups in
// parallel, each on its own lines only.
void MatchPairs(const ContestLines& lines, const PairGroups& groups, const CheckRules& rules,
                const std::vector<std::int64_t>& times, Links& links);
// The same at the times as logged.
void MatchPairs(const ContestLines& lines, const PairGroups& groups, const CheckRules& rules,
                Links& links);

} // namespace stats::robot
