// The records that did not count, told as a whole before the line-by-line
// account: grouped by reason, and within a reason by mode or cause, largest
// first ("4,485 refused: 3,324 no exchange received; 1,161 not a contest
// mode: FM 1,088, C4FM 68"). A user of a big log learns from one line what
// thousands of lines would tell.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/player/record_account.h"

namespace stats::player {

struct CountedName {
    std::string name; // UTF-8
    int count = 0;
};

struct ReasonGroup {
    std::string reason; // "no exchange received", "not a contest mode"
    int count = 0;
    std::vector<CountedName> causes; // within the reason: by mode; empty when none tell apart
};

struct RefusalGroups {
    int refused = 0; // AddData0 answered 0
    std::vector<ReasonGroup> refusals;
    int notPlayed = 0; // the player could not make a QSO of them
    std::vector<ReasonGroup> notPlayedReasons;
    int alreadyHeld = 0;
};

// Takes the records one by one, so that a log of any length can be grouped
// without keeping its records.
class RefusalTally {
  public:
    void Add(const RecordAccount& record);
    RefusalGroups Groups() const;

  private:
    std::map<std::string, std::map<std::string, int>> refused_;   // reason -> cause -> count
    std::map<std::string, std::map<std::string, int>> notPlayed_; // reason -> (none) -> count
    int alreadyHeld_ = 0;
};

// The groups for the console, one line each of refused, not played and
// already held (those there are), Windows line ends; empty when every
// record counted.
std::string RefusalLines(const RefusalGroups& groups);

// A count with thousands separated by commas: "4,485".
std::string Thousands(long long count);

// At most this many causes or reasons are named; the rest are counted
// together ("3 others").
constexpr std::size_t kNamedAtMost = 6;

} // namespace stats::player
