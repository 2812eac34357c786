// The lines of each pair of stations on each band and mode: the lines of a
// log that name a call, and those of that call's log that name this one.
// Matching looks for a QSO's two lines only within its group.
#pragma once

#include <cstdint>
#include <vector>

#include "host/robot/check/contest_lines.h"

namespace stats::robot {

// A line of a group with the facts the stages that weigh a group's pairs
// read, kept beside each other: a group's lines are across the contest.
struct GroupLine {
    std::int64_t minutes; // as logged
    std::uint64_t exchSent;
    std::uint64_t exchRcvd;
    std::uint32_t line;
    std::uint32_t log;
};

class PairGroups {
  public:
    // Every matchable line that names another call than its log's own.
    explicit PairGroups(const ContestLines& lines);

    std::size_t Size() const { return start_.empty() ? 0 : start_.size() - 1; }
    // Group g's lines in file order, split by the log they belong to: side
    // A the log of the group's first line, side B the other.
    void Split(std::size_t g, std::vector<GroupLine>& sideA, std::vector<GroupLine>& sideB) const;

  private:
    struct Member {
        std::uint64_t key; // the higher call, then band and mode
        GroupLine line;
    };
    std::vector<std::uint32_t> start_; // group g is members_[start_[g], start_[g+1])
    std::vector<Member> members_;
};

} // namespace stats::robot
