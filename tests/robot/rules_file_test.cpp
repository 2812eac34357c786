// The rules file's keys for the clock and the report column: their
// defaults, both values read, stated again by RulesText, a bad value refused.
#include <gtest/gtest.h>

#include <string>

#include "host/robot/check/rules_file.h"

namespace stats::robot {
namespace {

TEST(RulesFile, ClockAndReportKeys) {
    const CheckRules defaults = ParseRules("");
    EXPECT_TRUE(defaults.correctClock);
    EXPECT_FALSE(defaults.compareReport);
    EXPECT_NE(RulesText(defaults).find("correct_clock = yes\ncompare_report = no\n"),
              std::string::npos);

    const CheckRules set = ParseRules("correct_clock = no\ncompare_report = yes # two numbers\n");
    EXPECT_FALSE(set.correctClock);
    EXPECT_TRUE(set.compareReport);
    const CheckRules again = ParseRules(RulesText(set));
    EXPECT_FALSE(again.correctClock);
    EXPECT_TRUE(again.compareReport);

    for (const char* text : {"correct_clock = off\n", "compare_report =\n"}) {
        EXPECT_THROW(ParseRules(text), RulesError) << text;
    }
}

} // namespace
} // namespace stats::robot
