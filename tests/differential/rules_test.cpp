// The rules the reference model writes out for itself, against the module's
// own, over far more inputs than the call sequences reach: every region key,
// callsigns of every length and byte, dates from the year 100 to 9999 with
// the roundings at midnight, text replacements, Cabrillo lines and the file
// names of an own call.
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_names.h"
#include "base/ole_date_time.h"
#include "base/replace_all.h"
#include "report/cabrillo.h"
#include "rules/region.h"
#include "tests/reference/reference_rules.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

using testing::Visible;

// Turns a lookup's possible null into a printable marker, so null and a region code compare as
// texts.
std::string Region(const char* code) {
    return code != nullptr ? code : "<none>";
}

// Compares the module's region lookup with the reference model's over four-byte callsigns
// beginning with R. The second byte runs over all 256 values, and the next two over the 38 key
// bytes.
TEST(Rules, RegionOfEveryCallsignShape) {
    // Every byte in second place (it decides where the key starts), keys of
    // digits and letters of either case in every place the key may take.
    const std::string keyBytes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZa/";
    std::set<std::string> codes;
    int compared = 0;
    // 256 second bytes times 38 times 38 key pairs, each checked at full length and cut to three
    // bytes, gives 739328 comparisons, above the 700000 required at the end.
    for (int second = 0; second < 256; ++second) {
        for (char a : keyBytes) {
            for (char b : keyBytes) {
                std::string call = "R";
                call += static_cast<char>(second);
                call += a;
                call += b;
                // The three-byte cut drops the last key byte, so keys that end one place earlier
                // are checked too.
                for (const std::string& c : {call, call.substr(0, 3)}) {
                    const std::string module = Region(LookupRegion(c));
                    const std::string model = Region(reference::LookupRegion(c));
                    ASSERT_EQ(model, module) << Visible(c);
                    codes.insert(module);
                    ++compared;
                }
            }
        }
    }
    // Edge inputs outside the loop's shape: empty, one or two bytes, a digit alone and a byte with
    // the high bit set.
    for (const std::string& c : {std::string(), std::string("R"), std::string("3"),
                                 std::string("R3"), std::string("UA"), std::string("\xF0")}) {
        EXPECT_EQ(Region(reference::LookupRegion(c)), Region(LookupRegion(c))) << Visible(c);
    }
    // Every one of the table's 86 rows was reached.
    codes.erase("<none>");
    // Every row must have been reached, else a row the shapes above never hit would go unchecked.
    EXPECT_EQ(codes.size(), 86u);
    EXPECT_GT(compared, 700000);
}

// Variants in case, spacing, a trailing tab and length around the home-country prefix, each
// checked against the model.
TEST(Rules, HomeCountryPrefixes) {
    for (const std::string p : {"UA", "UA2", "UA9", "UA0", "UA1", "ua", "Ua", "UA ", " UA", "UA9 ",
                                "UA99", "U", "", "UR", "UA2\t", "R"}) {
        EXPECT_EQ(reference::IsHomeCountry(p), IsHomeCountry(p)) << Visible(p);
    }
}

// Dates to compare: every day near the ends of the range and near day 0,
// every 173rd day between, each at times of day that round both ways.
std::vector<double> DatesToCompare() {
    // One second as a fraction of a day; 0.4 and 0.6 of it sit on either side of the rounding to
    // the nearest second.
    const double kSecond = 1.0 / 86400.0;
    // Each time rounds one way: for example 10:19:59.6 should round up to 10:20:00, and 10:58:59.4
    // down to 10:58:59. The last three lie just before the next midnight.
    const std::vector<double> times = {0.0,
                                       0.4 * kSecond,
                                       0.6 * kSecond,
                                       0.25,
                                       0.5,
                                       (10 * 3600 + 19 * 60 + 59.6) * kSecond,
                                       (10 * 3600 + 58 * 60 + 59.4) * kSecond,
                                       1.0 - 0.6 * kSecond,
                                       1.0 - 0.4 * kSecond,
                                       1.0 - 1e-12};
    std::vector<long> days;
    // Days around -657434, which the known-dates test reads as 1 January of the year 100.
    for (long d = -657440; d <= -657420; ++d) {
        days.push_back(d);
    }
    // Days on either side of day 0, where the sign of the date changes.
    for (long d = -800; d <= 800; ++d) {
        days.push_back(d);
    }
    // Days around 2958465, which the known-dates test reads as 31 December 9999.
    for (long d = 2958450; d <= 2958470; ++d) {
        days.push_back(d);
    }
    // From -657434 to 2958465 in steps of 173 gives 20902 days. With the three ranges above that
    // makes 22545 days, and with ten times each 225450 dates.
    for (long d = -657434; d <= 2958465; d += 173) {
        days.push_back(d);
    }
    std::vector<double> dates;
    // For a negative day the time is subtracted: day -1 at 0.25 becomes -1.25, which the
    // known-dates test reads as 29 December 1899 at 06:00.
    for (long d : days) {
        for (double t : times) {
            // Before day 0 the fraction still counts forward, with the sign of the day.
            dates.push_back(d >= 0 ? d + t : d - t);
        }
    }
    // Values that are not plain day counts: negative zero, a negative fraction of day 0, NaN, both
    // infinities and a date far out of range.
    dates.push_back(-0.0);
    dates.push_back(-0.25);
    dates.push_back(std::numeric_limits<double>::quiet_NaN());
    dates.push_back(std::numeric_limits<double>::infinity());
    dates.push_back(-std::numeric_limits<double>::infinity());
    dates.push_back(1e300);
    return dates;
}

// Every date under all three statuses gives 225456 times 3 comparisons, well above the 100000
// required.
TEST(Rules, CalendarFieldsHourAndMinute) {
    int compared = 0;
    for (double date : DatesToCompare()) {
        for (auto status : {COleDateTime::valid, COleDateTime::invalid, COleDateTime::null}) {
            const COleDateTime value(date, status);
            CivilTime module{};
            CivilTime model{};
            const bool moduleKnows = ToCivilTime(value, module);
            const bool modelKnows = reference::CalendarFields(value, model);
            // Both sides must agree on whether a date converts at all; the six fields are compared
            // only when the module converts it.
            ASSERT_EQ(modelKnows, moduleKnows) << date << " status " << status;
            if (moduleKnows) {
                ASSERT_EQ(std::vector<int>({model.year, model.month, model.day, model.hour,
                                            model.minute, model.second}),
                          std::vector<int>({module.year, module.month, module.day, module.hour,
                                            module.minute, module.second}))
                    << date;
            }
            // Hour and minute are compared for every date and status, including those that give no
            // calendar fields.
            ASSERT_EQ(reference::Hour(value), value.GetHour()) << date;
            ASSERT_EQ(reference::Minute(value), value.GetMinute()) << date;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100000);
}

// Fixed answers for the reference model alone, so a rule both sides share in error still fails
// here.
TEST(Rules, CalendarFieldsOfKnownDates) {
    struct Case {
        double date;
        std::vector<int> fields; // year, month, day, hour, minute, second
    };
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}},
        {2.0, {1900, 1, 1, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {60.0, {1900, 2, 28, 0, 0, 0}}, // 1900 is no leap year
        {36585.0, {2000, 2, 29, 0, 0, 0}},
        {41164.5, {2012, 9, 12, 12, 0, 0}},
        {-657434.0, {100, 1, 1, 0, 0, 0}},
        {2958465.0, {9999, 12, 31, 0, 0, 0}},
        {41164.0 + (86400 - 0.4) / 86400, {2012, 9, 13, 0, 0, 0}}, // rounds into the next day
    };
    for (const Case& c : cases) {
        CivilTime t{};
        ASSERT_TRUE(reference::CalendarFields(COleDateTime(c.date, COleDateTime::valid), t))
            << c.date;
        EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}), c.fields)
            << c.date;
    }
}

// A fixed seed makes the 50000 random cases the same on every run.
TEST(Rules, ReplaceAll) {
    // Short texts over an alphabet that makes matches overlap and touch.
    std::mt19937 rng(13);
    const std::string alphabet = "ab<>\r\n";
    const auto text = [&](int maxLength) {
        std::string t;
        // Each text is from 0 up to maxLength bytes long.
        const int length = static_cast<int>(rng() % static_cast<unsigned>(maxLength + 1));
        for (int i = 0; i < length; ++i) {
            t += alphabet[rng() % alphabet.size()];
        }
        return t;
    };
    for (int i = 0; i < 50000; ++i) {
        const std::string source = text(12);
        std::string search = text(3);
        // An empty search text is never passed; it is replaced by "a".
        if (search.empty()) {
            search = "a";
        }
        const std::string replacement = text(3);
        ASSERT_EQ(Visible(reference::ReplaceAll(source, search, replacement)),
                  Visible(ReplaceAll(source, search, replacement)))
            << Visible(source) << " / " << Visible(search) << " / " << Visible(replacement);
    }
    // Matches are taken left to right without overlap, so "aaa" with "aa" gives one replacement
    // and a left-over "a".
    EXPECT_EQ(reference::ReplaceAll("aaa", "aa", "b"), "ba");
    // Replaced text is not searched again, so each "a" becomes "aa" once and the result stops at
    // four bytes.
    EXPECT_EQ(reference::ReplaceAll("aa", "a", "aa"), "aaaa");
    EXPECT_EQ(reference::ReplaceAll("x<CR>y<CR>", "<CR>", "\r\nSOAPBOX: "),
              "x\r\nSOAPBOX: y\r\nSOAPBOX: ");
}

// Draws random own calls, modes, reports, exchanges, frequencies and dates from small pools, and
// compares the mode code and the whole QSO line of both sides.
TEST(Rules, CabrilloLines) {
    std::mt19937 rng(15);
    const auto from = [&](const std::vector<std::string>& pool) {
        return pool[rng() % pool.size()];
    };
    const std::vector<std::string> calls = {
        "UA3AAA", "", "RA3ABC/P", "R3" + std::string(20, 'A'), "\xD0\xC0\x33\x41", " UA1X "};
    const std::vector<std::string> modes = {"CW", "SSB", "BPSK63", "BPSK62", "cw", "RTTY", ""};
    const std::vector<std::string> reports = {"599", "59", "", "5NN5NN"};
    const std::vector<std::string> exchanges = {"00101", "", "1234567", "5"};
    const std::vector<std::uint32_t> frequencies = {0, 7, 999, 3550, 14025, 144300, 4294967};
    const std::vector<double> dates = DatesToCompare();
    for (int i = 0; i < 20000; ++i) {
        const std::string ownCall = from(calls);
        const std::string workedCall = from(calls);
        const std::string mode = from(modes);
        const std::uint32_t freq = frequencies[rng() % frequencies.size()];
        // One draw in eight marks the date invalid.
        const COleDateTime time(dates[rng() % dates.size()],
                                rng() % 8 == 0 ? COleDateTime::invalid : COleDateTime::valid);
        const std::string rstSent = from(reports);
        const std::string exchSent = from(exchanges);
        const std::string rstRcvd = from(reports);
        const std::string exchRcvd = from(exchanges);
        ASSERT_STREQ(reference::CabrilloModeCode(mode), CabrilloModeCode(mode)) << mode;
        // The module's code goes into both line builders, so the line comparison does not hinge on
        // the mode mapping checked just above.
        const std::string code = CabrilloModeCode(mode);
        ASSERT_EQ(Visible(reference::CabrilloQsoLine(ownCall, workedCall, freq, code, time, rstSent,
                                                     exchSent, rstRcvd, exchRcvd)),
                  Visible(CabrilloQsoLine(ownCall, workedCall, freq, code, time, rstSent, exchSent,
                                          rstRcvd, exchRcvd)));
    }
}

// Own calls with a slash, backslashes, blanks only, control bytes, high bytes and dot paths,
// checked for both file names.
TEST(Rules, FileNamesOfAnOwnCall) {
    for (const std::string call : {"UA3AAA", "UA3AAA/P", "R9\\X", " UA1X ", "", "   ", "\t\r\n",
                                   "UA3\xC0\xC1", "//", "a b", "\xA0UA3\xA0", "..\\..\\x"}) {
        EXPECT_EQ(reference::UbnFileName(call), UbnFileName(call)) << Visible(call);
        EXPECT_EQ(reference::CabrilloFileBase(call), CabrilloFileBase(call)) << Visible(call);
    }
}

} // namespace
} // namespace stats
