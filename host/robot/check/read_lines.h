// The check's first stage: a submitted log's QSO lines as the check needs
// them, read by the player's Cabrillo reader.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "host/robot/check/check_types.h"

namespace stats::logs {
struct CabrilloLine;
} // namespace stats::logs

namespace stats::robot {

// The header tags that place a log among the contest's categories, taken in
// the order written: CATEGORY: (the first), CATEGORY-* (joined by blanks
// when there is no CATEGORY:), CATEGORY-OPERATOR:, CATEGORY-MODE:, CONTEST:.
class CategoryTags {
  public:
    void Take(std::string_view tag, std::string_view value); // tag in upper case
    // The log's category as written, which of the contest's it names (the
    // dialog's spelling or the starting one, case and blanks ignored; a
    // Cabrillo 3.0 CATEGORY-OPERATOR: MULTI-OP is the collective one),
    // CHECKLOG, CONTEST: and the declared mode.
    void ApplyTo(SubmittedLog& log) const;

  private:
    bool hasCategory_ = false;
    bool hasOperator_ = false;
    bool hasMode_ = false;
    bool hasContest_ = false;
    std::string category_, joined_, operator_, mode_, contest_;
};

// The index in ContestCategories() of the category a UTF-8 text names;
// kOtherCategory for none.
int ContestCategoryIndex(std::string_view utf8);

// The contest modes a CATEGORY-MODE: value declares (kNone: MIXED, none or
// unknown).
ContestMode DeclaredMode(std::string_view value);

// Whether CONTEST: names the contest, case and surrounding blanks ignored;
// an empty one names none other.
bool NamesContest(std::string_view written, std::string_view contestName);

// The tables of the results: a contest category's key ("individual-1"),
// the one table of other categories (another category, or another contest
// named), and the checklogs, listed and never ranked.
inline constexpr std::string_view kOtherSection = "other";
inline constexpr std::string_view kChecklogSection = "checklog";
std::string_view RankingSection(bool checklog, bool otherContest, int categoryIndex);
std::string_view RankingSection(const LogResult& result);
// A table's place among the results: the contest's categories in their
// order, the other categories, the checklogs.
std::size_t SectionOrder(std::string_view section);
// The category a result is shown with: the contest's own name (UTF-8), or
// the log's as written when it is ranked among the other categories.
std::string CategoryShown(const LogResult& result);
// What the committee should know of a log, "; " between: a checklog,
// another contest named, QSO lines in modes other than the one declared.
// Empty when nothing.
std::string RankingRemarks(const LogResult& result);

// A log as the Cabrillo reader reads it from its text in UTF-8
// (DecodeLogText), line by line: the call upper-cased, its category
// (CategoryTags), each QSO: and X-QSO: line with its number. A line without
// a call, a band or a time is unreadable; one the module's rules refuse says
// why. `otherLine`, when given, is shown each header line and each line that
// is no "TAG: value" line, in file order.
SubmittedLog
ReadLogForCheck(std::string_view utf8Text,
                const std::function<void(const logs::CabrilloLine&)>& otherLine = nullptr);
// The same for one QSO: or X-QSO: line.
RobotQso ToRobotQso(const logs::CabrilloLine& line);

} // namespace stats::robot
