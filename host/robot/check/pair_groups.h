// The lines of each pair of stations on each band and mode: the lines of a
// log that name a call, and those of that call's log that name this one.
// Matching looks for a QSO's two lines only within its group.
#pragma once

#include <cstdint>
#include <vector>

#include "host/robot/check/contest_lines.h"

namespace stats::robot {

class PairGroups {
  public:
    // Every matchable line that names another call than its log's own.
    explicit PairGroups(const ContestLines& lines);

    std::size_t Size() const { return start_.empty() ? 0 : start_.size() - 1; }
    // Group g's lines in file order, split by the log they belong to: side
    // A the log of the group's first line, side B the other.
    void Split(std::size_t g, std::vector<std::uint32_t>& sideA,
               std::vector<std::uint32_t>& sideB) const;

    // Asks for the facts of group g's lines ahead of their use.
    void Prefetch(std::size_t g) const {
        for (std::uint32_t at = start_[g]; at < start_[g + 1]; ++at) {
            lines_.Prefetch(members_[at]);
        }
    }

  private:
    const ContestLines& lines_;
    std::vector<std::uint32_t> start_; // group g is lines_[start_[g], start_[g+1])
    std::vector<std::uint32_t> members_;
};

} // namespace stats::robot
