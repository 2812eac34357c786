// The dates a log covers. The contest is one weekend, so a log of more days
// holds QSOs of other days too (a whole year's export, say), and the user
// should hear so before reading the score.
#pragma once

#include <cstdint>
#include <string>

#include "base/ole_date_time.h"

namespace stats::player {

constexpr int kContestDays = 2;

class LogSpan {
  public:
    // Takes the date of a QSO; a value that names no date-time is passed over.
    void Add(const COleDateTime& time);

    // Calendar days from the first date to the last, both counted; 0 when
    // no QSO had a date.
    int Days() const;

    // "The log spans 5 days, from 2024-02-16 to 2024-02-20; the contest is
    // one weekend." when it spans more than the contest's days; else empty.
    std::string Note() const;

  private:
    bool any_ = false;
    std::int64_t first_ = 0; // days counted from 30 December 1899
    std::int64_t last_ = 0;
    CivilTime firstDate_{};
    CivilTime lastDate_{};
};

} // namespace stats::player
