/*
 * Checks the profile text helpers and EditStationDetails. ReplaceAll replaces tokens left to
 * right. EscapeLineBreaks and UnescapeLineBreaks turn CR and LF into <CR> and <LF> tokens and
 * back, and HeaderForm lays stored text out as prefixed continuation lines. EditStationDetails
 * opens the station dialog over stored settings or defaults; on OK it writes the edited values and
 * loads the profile, and on Cancel or failure it only loads. A fake settings store and a fake
 * dialog record what was opened and written.
 */
#include <gtest/gtest.h>

#include "base/replace_all.h"
#include "report/station_profile.h"
#include "tests/support/fake_platform.h"

namespace stats {
namespace {

// Replaced text is never scanned again: "aaa" with "aa" gives one hit and a leftover "a", and
// replacing "a" with "aa" stops after two hits instead of growing.
TEST(ReplaceAll, LeftToRightWithoutRescanning) {
    int count = -7;
    EXPECT_EQ(ReplaceAll("abc", "b", "b", &count), "abc");
    EXPECT_EQ(count, -7); // not written when search equals replacement
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b", &count), "ba");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ReplaceAll("aa", "a", "aa", &count), "aaaa");
    EXPECT_EQ(count, 2);
    // The count is written as 0 when nothing matches, unlike the case where search equals
    // replacement.
    EXPECT_EQ(ReplaceAll("xyz", "q", "r", &count), "xyz");
    EXPECT_EQ(count, 0);
    // Empty input stays empty; the count pointer may be left out.
    EXPECT_EQ(ReplaceAll("", "q", "r"), "");
    // Only the exact token matches, so <LF> stays as it is.
    EXPECT_EQ(ReplaceAll("a<CR><LF>b", "<CR>", "\r"), "a\r<LF>b");
}

TEST(StationProfile, EscapingRoundTripsAndHeaderForm) {
    const std::string typed = "Main St 1\r\nTown";
    EXPECT_EQ(EscapeLineBreaks(typed), "Main St 1<CR><LF>Town");
    EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks(typed)), typed);
    // HeaderForm unescapes the <CR><LF> pair and starts each following line with the prefix.
    EXPECT_EQ(HeaderForm(EscapeLineBreaks(typed), "ADDRESS: "), "Main St 1\r\nADDRESS: Town");
    // A lone <LF> is dropped rather than breaking the line.
    EXPECT_EQ(HeaderForm("a<LF>b", "X: "), "ab");
}

class EditStationDetailsTest : public ::testing::Test {
  protected:
    // Uses the fixture's profile, settings and dialog, so state carries from one Edit to the next
    // within a test.
    int Edit(const std::string& call) {
        return EditStationDetails(profile, call, settings, dialog);
    }
    // Tests dereference the result, so the key must be present.
    const std::string* Stored(const char* key) {
        return settings.Find(kSettingsFile, kSettingsSection, key);
    }
    StationProfile profile;
    testing::FakeSettingsStore settings;
    testing::FakeStationDialog dialog;
};

// With nothing stored, callsign and operators take the host's call, and contest and category take
// their starting values.
TEST_F(EditStationDetailsTest, WithoutSettingsTheDialogOpensWithTheDefaults) {
    dialog.respond = [](StationDialogFields&) { return kDialogCancel; };
    EXPECT_EQ(Edit("UA3AAA"), 0);
    ASSERT_EQ(dialog.opened.size(), 1u);
    const StationDialogFields& f = dialog.opened[0];
    EXPECT_EQ(f.callsign, "UA3AAA");
    EXPECT_EQ(f.operators, "UA3AAA");
    EXPECT_EQ(f.contest, "VELMORA");
    EXPECT_EQ(f.category, kStartingCategory);
    for (const std::string* empty :
         {&f.name, &f.address, &f.claimed, &f.email, &f.club, &f.soapbox}) {
        EXPECT_EQ(*empty, "");
    }
    EXPECT_TRUE(settings.files.empty()); // Cancel writes nothing
}

TEST_F(EditStationDetailsTest, OkStoresEscapedValuesAndLeavesHeaderForm) {
    settings.Set(kSettingsFile, kSettingsSection, "Claimed", "38");
    dialog.respond = [](StationDialogFields& f) {
        f.callsign = "UA3AAA/P";
        f.name = "Ivan";
        f.address = "A\r\nB";
        f.soapbox = "one\r\ntwo\r\nthree";
        f.claimed = "9999";
        f.category = "KOLL";
        f.contest = "OTHER";
        f.email = "a@b";
        f.club = "C";
        f.operators = "UA3AAA UA3BBB";
        return kDialogOk;
    };
    // A stale Cabrillo line, which OK must clear.
    profile.cabrilloLines = {"old\r\n"};
    EXPECT_EQ(Edit("UA3AAA"), 1);
    // The dialog opened with the stored claimed score.
    EXPECT_EQ(dialog.opened[0].claimed, "38");
    EXPECT_EQ(*Stored("Address"), "A<CR><LF>B");
    EXPECT_EQ(*Stored("SoapBox"), "one<CR><LF>two<CR><LF>three");
    EXPECT_EQ(*Stored("Claimed"), "38"); // an edit of the claimed score is dropped
    EXPECT_EQ(*Stored("Category"), "KOLL");
    EXPECT_EQ(*Stored("Contest"), "OTHER");
    // The keys written on OK, in order; Callsign and Claimed are not among them.
    EXPECT_EQ(settings.writtenKeys,
              (std::vector<std::string>{"Operators", "Name", "Address", "Category", "Contest",
                                        "Email", "Club", "SoapBox"}));
    EXPECT_EQ(profile.callsign, "UA3AAA/P");
    EXPECT_EQ(profile.fileBase, "UA3AAA"); // from the host's call, not the edited one
    // Lines after the first get the ADDRESS: prefix, because the profile keeps text in header
    // form.
    EXPECT_EQ(profile.address, "A\r\nADDRESS: B");
    EXPECT_EQ(profile.soapbox, "one\r\nSOAPBOX: two\r\nSOAPBOX: three");
    EXPECT_EQ(profile.claimed, "38");
    EXPECT_TRUE(profile.cabrilloLines.empty());

    // The next round trip shows the stored lines again, and starts the
    // category and contest anew.
    dialog.respond = [](StationDialogFields&) { return kDialogCancel; };
    EXPECT_EQ(Edit("UA3AAA"), 0);
    EXPECT_EQ(dialog.opened[1].address, "A\r\nB");
    EXPECT_EQ(dialog.opened[1].category, kStartingCategory);
    EXPECT_EQ(dialog.opened[1].contest, "VELMORA");
    EXPECT_EQ(dialog.opened[1].operators, "UA3AAA UA3BBB");
}

// Cancel discards typed text but still loads the stored values into the profile and keeps its
// Cabrillo lines.
TEST_F(EditStationDetailsTest, CancelLoadsTheStoredDetailsInHeaderForm) {
    settings.Set(kSettingsFile, kSettingsSection, "Address", "A<CR><LF>B");
    settings.Set(kSettingsFile, kSettingsSection, "Name", "Ivan");
    dialog.respond = [](StationDialogFields& f) {
        f.name = "typed but cancelled";
        return kDialogCancel;
    };
    profile.cabrilloLines = {"kept\r\n"};
    EXPECT_EQ(Edit(" UA3AAA "), 0);
    EXPECT_EQ(profile.callsign, " UA3AAA ");
    // fileBase is the host's call trimmed of blanks, while callsign keeps them.
    EXPECT_EQ(profile.fileBase, "UA3AAA");
    EXPECT_EQ(profile.name, "Ivan");
    EXPECT_EQ(profile.address, "A\r\nADDRESS: B");
    EXPECT_EQ(profile.category, kStartingCategory);
    EXPECT_EQ(settings.writtenKeys.size(), 0u);
    EXPECT_EQ(profile.cabrilloLines.size(), 1u);
}

// kDialogFailed takes the Cancel path: it returns 0 and writes nothing.
TEST_F(EditStationDetailsTest, FailedDialogCountsAsCancel) {
    dialog.respond = [](StationDialogFields&) { return kDialogFailed; };
    EXPECT_EQ(Edit("R1"), 0);
    EXPECT_EQ(settings.writtenKeys.size(), 0u);
}

} // namespace
} // namespace stats
