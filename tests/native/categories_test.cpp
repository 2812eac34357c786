// The categories' table in the rules' home and the station details dialog's
// list in resources/stats.rc are one list: the test reads the .rc's bytes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/cabrillo.h"
#include "report/station_profile.h"
#include "rules/categories.h"
#include "rules/contest.h"

namespace stats {
namespace {

struct ListEntry {
    std::string text;         // Windows-1251, without its NUL
    unsigned long length = 0; // as the entry states it, NUL included
    std::string line;         // for the failure message
};

std::string ResourceBytes() {
    std::ifstream in(STATS_RESOURCES_DIR "/stats.rc", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The entries of the dialog's initialisation data: each line between BEGIN
// and END after "RT_STATS_DLGINIT" that adds a string to the category box.
std::vector<ListEntry> DialogList(const std::string& rc) {
    std::vector<ListEntry> entries;
    const std::size_t block = rc.find("RT_STATS_DLGINIT");
    if (block == std::string::npos) {
        return entries;
    }
    const std::size_t begin = rc.find("BEGIN", block);
    const std::size_t end = rc.find("\nEND", begin);
    std::istringstream lines(rc.substr(begin, end - begin));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("IDC_CATEGORY, 0x0403,") == std::string::npos) {
            continue;
        }
        ListEntry entry;
        entry.line = line;
        const std::size_t comma = line.find(',', line.find("0x0403"));
        entry.length = std::stoul(line.substr(comma + 1));
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        std::string text = line.substr(open + 1, close - open - 1);
        const std::string nul = "\\000";
        if (text.size() >= nul.size() &&
            text.compare(text.size() - nul.size(), nul.size(), nul) == 0) {
            text.resize(text.size() - nul.size());
        }
        entry.text = text;
        entries.push_back(entry);
    }
    return entries;
}

TEST(Categories, DialogListIsTheRulesTableByteForByte) {
    const std::vector<ListEntry> list = DialogList(ResourceBytes());
    ASSERT_EQ(list.size(), ContestCategories().size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ContestCategory& category = ContestCategories()[i];
        SCOPED_TRACE(list[i].line);
        EXPECT_EQ(list[i].text, std::string(category.name)) << category.key;
        // The length the dialog code trusts: the text and its NUL.
        EXPECT_EQ(list[i].length, category.name.size() + 1) << category.key;
    }
}

TEST(Categories, StartingCategoryIsTheFirstRankSpelledRightAndNoListItem) {
    const ContestCategory& first = ContestCategories()[0];
    EXPECT_EQ(std::string(kStartingCategory), std::string(first.alsoName));
    // The dialog shows it typed, with no item chosen: no list entry equals it.
    for (const ContestCategory& category : ContestCategories()) {
        EXPECT_NE(std::string(kStartingCategory), std::string(category.name));
    }
    EXPECT_EQ(FindContestCategory(kStartingCategory), &first);
}

TEST(Categories, CabrilloHeaderNamesTheContestTheRobotFilesBy) {
    StationProfile profile;
    profile.category = std::string(ContestCategories()[4].name);
    const std::string header = CabrilloHeader(profile, 0);
    EXPECT_NE(header.find("\r\nCONTEST: " + std::string(kCabrilloContest) + "\r\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("\r\nCATEGORY: " + profile.category + "\r\n"), std::string::npos);
}

TEST(Categories, KeysAreDistinctAndEveryNameFindsItsOwnRow) {
    for (const ContestCategory& category : ContestCategories()) {
        EXPECT_EQ(FindContestCategory(category.name), &category) << category.key;
        if (!category.alsoName.empty()) {
            EXPECT_EQ(FindContestCategory(category.alsoName), &category) << category.key;
        }
        for (const ContestCategory& other : ContestCategories()) {
            EXPECT_TRUE(&other == &category || other.key != category.key);
        }
    }
    EXPECT_EQ(FindContestCategory(""), nullptr);
    EXPECT_EQ(FindContestCategory("MULTI-OP"), nullptr);
}

} // namespace
} // namespace stats
