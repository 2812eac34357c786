// The contest's categories: the four individual ranks and the collective one,
// as the station details dialog lists them (resources/stats.rc keeps the same
// texts for the dialog; a test holds the two equal) and as the robot ranks
// the logs.
#pragma once

#include <string_view>

#include "rules/rule_table.h"

namespace stats {

struct ContestCategory {
    // A fixed ASCII name for data files and addresses ("individual-1").
    std::string_view key;
    // In Windows-1251, as the dialog's list spells it: the individual ranks
    // without the second А of "ИНДИВИДУАЛЬНАЯ", as users have always stored
    // them.
    std::string_view name;
    // The same rank spelled right, as the module's starting category is
    // (empty: none).
    std::string_view alsoName;
    std::string_view english; // for readers of the English pages
};

// In the dialog's order, which is the order of the results.
RuleTable<ContestCategory> ContestCategories();

// The category a Windows-1251 text names, case and blanks ignored (Ё read as
// Е); nullptr when it names none.
const ContestCategory* FindContestCategory(std::string_view cp1251Text);

} // namespace stats
