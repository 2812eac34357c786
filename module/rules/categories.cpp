/*
 * Holds the category table as Windows-1251 byte strings built from shared fragments, and matches a
 * text against each row's name and, when it has one, its second spelling. Matching skips blanks
 * anywhere in either text and folds Latin and Cyrillic lowercase to uppercase. The lookup returns
 * the first row, in table order, whose text compares equal.
 */
#include "rules/categories.h"

#include <cstddef>

namespace stats {
namespace {

// "ИНДИВИДУЛЬНАЯ ... КАТЕГОРИЯ", "ИНДИВИДУАЛЬНАЯ ... КАТЕГОРИЯ", "КОЛЛЕКТИВНАЯ".
#define STATS_INDIVIDUAL_AS_LISTED "\xC8\xCD\xC4\xC8\xC2\xC8\xC4\xD3\xCB\xDC\xCD\xC0\xDF "
#define STATS_INDIVIDUAL "\xC8\xCD\xC4\xC8\xC2\xC8\xC4\xD3\xC0\xCB\xDC\xCD\xC0\xDF "
#define STATS_CATEGORY " \xCA\xC0\xD2\xC5\xC3\xCE\xD0\xC8\xDF"
#define STATS_FIRST "\xCF\xC5\xD0\xC2\xC0\xDF"
#define STATS_SECOND "\xC2\xD2\xCE\xD0\xC0\xDF"
#define STATS_THIRD "\xD2\xD0\xC5\xD2\xDC\xDF"
#define STATS_FOURTH "\xD7\xC5\xD2\xC2\xC5\xD0\xD2\xC0\xDF"

// Each individual row is joined from the fragments by adjacent string literal concatenation. The
// collective row has an empty second spelling, so FindContestCategory tests only its name.
constexpr ContestCategory kCategories[] = {
    {"individual-1", STATS_INDIVIDUAL_AS_LISTED STATS_FIRST STATS_CATEGORY,
     STATS_INDIVIDUAL STATS_FIRST STATS_CATEGORY, "Individual, first category"},
    {"individual-2", STATS_INDIVIDUAL_AS_LISTED STATS_SECOND STATS_CATEGORY,
     STATS_INDIVIDUAL STATS_SECOND STATS_CATEGORY, "Individual, second category"},
    {"individual-3", STATS_INDIVIDUAL_AS_LISTED STATS_THIRD STATS_CATEGORY,
     STATS_INDIVIDUAL STATS_THIRD STATS_CATEGORY, "Individual, third category"},
    {"individual-4", STATS_INDIVIDUAL_AS_LISTED STATS_FOURTH STATS_CATEGORY,
     STATS_INDIVIDUAL STATS_FOURTH STATS_CATEGORY, "Individual, fourth category"},
    {"collective", "\xCA\xCE\xCB\xCB\xC5\xCA\xD2\xC8\xC2\xCD\xC0\xDF", "", "Collective"},
};

#undef STATS_INDIVIDUAL_AS_LISTED
#undef STATS_INDIVIDUAL
#undef STATS_CATEGORY
#undef STATS_FIRST
#undef STATS_SECOND
#undef STATS_THIRD
#undef STATS_FOURTH

// Every byte up to 0x20 counts as blank, so tabs, line breaks and other control bytes are skipped
// just like spaces.
bool IsBlank(unsigned char c) {
    return c <= 0x20 || c == 0xA0; // controls, space, no-break space
}

unsigned char Folded(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 'a' + 'A');
    }
    // In Windows-1251 each lowercase letter from 0xE0 to 0xFF sits 0x20 above its capital, so for
    // example 0xE0 folds to 0xC0.
    if (c >= 0xE0) { // а to я
        return static_cast<unsigned char>(c - 0x20);
    }
    if (c == 0xA8 || c == 0xB8) { // Ё, ё: many write Е
        return 0xC5;
    }
    return c;
}

// Equal but for case and blanks.
bool SameFolded(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && IsBlank(static_cast<unsigned char>(a[i]))) {
            ++i;
        }
        while (j < b.size() && IsBlank(static_cast<unsigned char>(b[j]))) {
            ++j;
        }
        // The texts match only if both run out together once blanks are skipped; "A B " and "AB"
        // match, while "AB" and "ABC" do not because the first runs out first.
        if (i == a.size() || j == b.size()) {
            return i == a.size() && j == b.size();
        }
        if (Folded(static_cast<unsigned char>(a[i])) != Folded(static_cast<unsigned char>(b[j]))) {
            return false;
        }
        ++i;
        ++j;
    }
}

} // namespace

// The array converts through RuleTable's array constructor, which takes the row count from the
// array's type.
RuleTable<ContestCategory> ContestCategories() {
    return kCategories;
}

// Rows are tried in table order and the first match wins, so a text that two rows would both match
// goes to the earlier one.
const ContestCategory* FindContestCategory(std::string_view cp1251Text) {
    for (const ContestCategory& category : kCategories) {
        if (SameFolded(cp1251Text, category.name) ||
            (!category.alsoName.empty() && SameFolded(cp1251Text, category.alsoName))) {
            return &category;
        }
    }
    return nullptr;
}

} // namespace stats
