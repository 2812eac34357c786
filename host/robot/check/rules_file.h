// The committee's rules file: "key = value" lines, '#' starts a comment.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "host/robot/check/cross_check.h"

namespace stats::robot {

// A rules file that cannot be read; the message names the line.
class RulesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The rules a text gives, the defaults for every key it leaves out. Keys:
// window_minutes, credit_unique, credit_no_log (yes/no), penalty_nil,
// penalty_busted, penalty_bad_exchange, correct_clock, compare_report
// (yes/no), contest (the CONTEST: a ranked log names, case ignored; the
// module's by default), start, end ("YYYY-MM-DD HHMM", UTC, both or
// neither). Throws
// RulesError for an unknown key or a bad value.
CheckRules ParseRules(std::string_view text);

// The rules as a rules file would state them, every key given.
std::string RulesText(const CheckRules& rules);

} // namespace stats::robot
