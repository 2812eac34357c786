/*
 * Tests the frequency reader and the band plan. ParseFreq turns a decimal text in MHz, kHz or Hz
 * into whole hertz. ReadFreqInBand tries a list of units in order and keeps the first reading that
 * lies in the asked band, or in any plan band when the name is empty. BandOfFreq, BandHolds and
 * IsPlanBand say which plan band holds a frequency, and each table case reports its text and unit
 * on failure.
 */
#include <utility>

#include <gtest/gtest.h>

#include "host/logs/frequency.h"
#include "rules/band_plan.h"

namespace stats::logs {
namespace {

TEST(Frequency, DecimalNumbersInEachUnitToHz) {
    struct Case {
        const char* text;
        FreqUnit unit;
        bool ok;
        unsigned int hz;
    };
    constexpr FreqUnit M = FreqUnit::kMHz;
    constexpr FreqUnit K = FreqUnit::kKHz;
    constexpr FreqUnit H = FreqUnit::kHz;
    // The cases fix rounding to the nearest hertz, halves up: 14.0743454 MHz gives 14074345 Hz and
    // 14.0743455 gives 14074346. The ceiling is 4294967295 Hz, so 4294.9672955 MHz, which rounds
    // to one past it, is refused. Signs, commas, blanks, exponents, a second point and a lone
    // point are refused too, while leading zeros of any length are allowed.
    const Case cases[] = {
        {"3.5255", M, true, 3525500},
        {"1.8", M, true, 1800000},
        {"7", M, true, 7000000},
        {"3.", M, true, 3000000},
        {".5", M, true, 500000},
        {"14.074345", M, true, 14074345},
        {"14.0743454", M, true, 14074345},
        {"14.0743455", M, true, 14074346},
        {"14.07434549999", M, true, 14074345},
        {"0.0000005", M, true, 1},
        {"0", M, true, 0},
        {"007.000", M, true, 7000000},
        {"4294.967295", M, true, 4294967295u},
        {"4294.9672954", M, true, 4294967295u},
        {"4294.9672955", M, false, 0},
        {"4294.967296", M, false, 0},
        {"99999", M, false, 0},
        {"14074000", M, false, 0},
        {"3526.5", K, true, 3526500},
        {"3526.5004", K, true, 3526500},
        {"3526.5005", K, true, 3526501},
        {"144300", K, true, 144300000},
        {"4294967.295", K, true, 4294967295u},
        {"4294967.296", K, false, 0},
        {"14074000", H, true, 14074000},
        {"14074000.5", H, true, 14074001},
        {"4294967295", H, true, 4294967295u},
        {"4294967296", H, false, 0},
        {"00000000000000000000007", H, true, 7},
        {"99999999999999999999999", H, false, 0},
        {"-3.5", M, false, 0},
        {"+3.5", M, false, 0},
        {"3,5", M, false, 0},
        {"", M, false, 0},
        {".", K, false, 0},
        {"3.5.1", M, false, 0},
        {"1e3", H, false, 0},
        {" 3.5", M, false, 0},
    };
    for (const Case& c : cases) {
        // hz starts at 12345, which no case expects, so a true result that leaves hz unwritten
        // shows up; a failing case's hz is not checked.
        unsigned int hz = 12345;
        EXPECT_EQ(ParseFreq(c.text, c.unit, hz), c.ok) << c.text << " " << UnitName(c.unit);
        if (c.ok) {
            EXPECT_EQ(hz, c.hz) << c.text << " " << UnitName(c.unit);
        }
    }
}

TEST(Frequency, TheFirstReadingThatLiesInTheBand) {
    const std::initializer_list<FreqUnit> adif = {FreqUnit::kMHz, FreqUnit::kKHz, FreqUnit::kHz};
    struct Case {
        const char* text;
        const char* band; // "" for any band of the plan
        bool found;
        unsigned int hz;
        FreqUnit unit;
        const char* foundBand;
    };
    // With no band given, 1296 read as MHz already lies in 23cm, so kHz is not reached. 4.5 is
    // refused because 4.5 MHz, 4.5 kHz and 4.5 Hz fall in no band, and 11m finds nothing since the
    // plan lacks it.
    const Case cases[] = {
        {"3.5265", "80m", true, 3526500, FreqUnit::kMHz, "80m"},
        {"3526.5", "80m", true, 3526500, FreqUnit::kKHz, "80m"},
        {"3526500", "80m", true, 3526500, FreqUnit::kHz, "80m"},
        {"3.5265", "", true, 3526500, FreqUnit::kMHz, "80m"},
        {"14074", "", true, 14074000, FreqUnit::kKHz, "20m"},
        {"14074000", "", true, 14074000, FreqUnit::kHz, "20m"},
        // The band decides between readings that both lie in a band.
        {"1296", "", true, 1296000000, FreqUnit::kMHz, "23cm"},
        {"144.3", "", true, 144300000, FreqUnit::kMHz, "2m"},
        {"144300", "", true, 144300000, FreqUnit::kKHz, "2m"},
        {"7.0123", "80m", false, 0, FreqUnit::kMHz, ""},
        {"4.5", "", false, 0, FreqUnit::kMHz, ""},
        {"x", "80m", false, 0, FreqUnit::kMHz, ""},
        {"3.5", "11m", false, 0, FreqUnit::kMHz, ""}, // not a band of the plan
    };
    for (const Case& c : cases) {
        const FreqReading r = ReadFreqInBand(c.text, adif, c.band);
        EXPECT_EQ(r.found, c.found) << c.text << " in " << c.band;
        if (c.found) {
            EXPECT_EQ(r.hz, c.hz) << c.text;
            EXPECT_EQ(r.unit, c.unit) << c.text;
            EXPECT_EQ(r.band, c.foundBand) << c.text;
        }
    }
    // Only the units asked for are tried, in their order.
    EXPECT_FALSE(ReadFreqInBand("3.5265", {FreqUnit::kKHz}, "").found);
    // With kHz first, 50 kHz lies in no band, so the MHz reading is the one kept and gives 6m.
    EXPECT_EQ(ReadFreqInBand("50", {FreqUnit::kKHz, FreqUnit::kMHz}, "").band, "6m");
}

TEST(BandPlan, BandOfAFrequency) {
    // Both 160m edges are inclusive: 1800000 and 2000000 Hz are in, 1799999 and 2000001 are out; 0
    // and 4294967295 lie in no band.
    const std::pair<unsigned int, const char*> cases[] = {
        {1800000, "160m"},   {1830500, "160m"},     {2000000, "160m"}, {2000001, ""},
        {1799999, ""},       {3525500, "80m"},      {7040000, "40m"},  {10120000, "30m"},
        {14074000, "20m"},   {28500000, "10m"},     {50313000, "6m"},  {145500000, "2m"},
        {432100000, "70cm"}, {2400000000u, "13cm"}, {0, ""},           {4294967295u, ""},
    };
    for (const auto& [hz, band] : cases) {
        EXPECT_EQ(BandOfFreq(hz), band) << hz;
        if (*band != '\0') {
            EXPECT_TRUE(BandHolds(band, hz)) << band << " " << hz;
        }
    }
    EXPECT_TRUE(IsPlanBand("160m"));
    EXPECT_TRUE(IsPlanBand("70cm"));
    EXPECT_FALSE(IsPlanBand("160M")); // the plan's names are ADIF's, in lower case
    EXPECT_FALSE(IsPlanBand("11m"));
    EXPECT_FALSE(BandHolds("80m", 7000000));
    EXPECT_FALSE(BandHolds("11m", 27555000));
}

} // namespace
} // namespace stats::logs
