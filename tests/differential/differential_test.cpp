// Seeded random call sequences, run through the module and through the plain
// reference model side by side. Each side works over fakes of its own, with
// its files in memory; after every call the results must agree, and so must
// the summary texts, the settings, the dialog's fields and every byte of
// every file either side wrote.
//
// STATS_DIFF_SEQUENCES and STATS_DIFF_FIRST_SEED widen or move the run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/library/host_calls.h"
#include "log/qso_entry.h"
#include "plugin/stats_module.h"
#include "tests/differential/memory_file_system.h"
#include "tests/differential/side_by_side.h"
#include "tests/reference/reference_module.h"
#include "tests/support/fake_platform.h"
#include "tests/support/host_qso_report.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

using host::HostQso;
using testing::Visible;

// ---- What the sequences are made of: small pools, so that things collide.

const std::vector<std::string> kOwnCalls = {"UA3AAA", "UA3AAA", "UA3AAA/P",   "R9\\X",
                                            " UA1X ", "",       "UA3\xC0\xC1"};

// Repeated entries weight the picks toward one station, and the variants next to it differ from it
// only by case, a trailing space or length, down to an empty call and a 302-byte one.
const std::vector<std::string> kCalls = {"RA3ABC",
                                         "RA3ABC",
                                         "RA3ABC",
                                         "ra3abc",
                                         "RA3ABC ",
                                         "R3AB",
                                         "UA9XYZ",
                                         "RA1AA",
                                         "DL1ABC",
                                         "RZ",
                                         "R",
                                         "",
                                         "RA0ZZZ",
                                         "RW6HS",
                                         "RQ8QQ",
                                         "\xD0\xC0"
                                         "3A",
                                         "UA3AAA/P",
                                         "R3" + std::string(300, 'A')};

// Besides real bands the pool holds spellings that differ by a leading zero, case or a trailing
// space, and two zero-padded forms of 160m: the 20-byte one equals BandKey("160m") and
// BandKey("0160m"), so those bands tie, while the 21-byte one is past BandKey's padding and stays
// as it is.
const std::vector<std::string> kBands = {"160m",
                                         "80m",
                                         "80m",
                                         "40m",
                                         "20m",
                                         "15m",
                                         "10m",
                                         "2m",
                                         "0160m",
                                         "160M",
                                         "",
                                         "80m ",
                                         "a band name of more than twenty bytes",
                                         "0000000000000000160m",
                                         "00000000000000000160m"};

// ScoreLog counts only exact "CW" and "SSB", so "cw" and "CW " land in neither mode column.
const std::vector<std::string> kModes = {"CW",     "CW",     "CW", "CW",  "SSB",  "SSB", "SSB",
                                         "BPSK63", "BPSK62", "cw", "CW ", "RTTY", ""};
const std::vector<std::string> kPrefixes = {"UA", "UA", "UA9", "UA2", "DL", "", "ua", "UA3"};
const std::vector<std::string> kExchanges = {"00101", "00202", "12345", "00101", "00101",
                                             "00202", "",      "5",     "  "};
const std::vector<std::string> kReports = {"599", "599", "59", "", "5NN"};
const std::vector<std::string> kAuxTexts = {"", "", "x", "CQ WW"};
// 3550000 and 3550999 differ only below the thousands, the same spread RemoveStored rebuilds from
// a stored kHz value; 4294967295 is the largest 32-bit unsigned value.
const std::vector<unsigned int> kFrequencies = {3550000, 3550999,  999,         0,
                                                1810000, 14025000, 4294967295u, 28500500};

// COleDateTime counts days in m_dt, so a span in seconds is divided by 86400; 0.6 s adds 0.6 /
// 86400 of a day.
double Seconds(double s) {
    return s / 86400.0;
}

// Times cluster around a few minutes, some a fraction of a second past a whole second, and the
// tail carries invalid and null statuses, negative, zero and negative-zero days, a NaN and a
// far-off value.
const std::vector<COleDateTime> kTimes = {
    OleTime(2012, 9, 12, 10, 5, 0),
    OleTime(2012, 9, 12, 10, 5, 0),
    OleTime(2012, 9, 12, 10, 6, 30),
    OleTime(2012, 9, 12, 10, 19, 59),
    COleDateTime(OleTime(2012, 9, 12, 10, 19, 59).m_dt + Seconds(0.6), COleDateTime::valid),
    OleTime(2012, 9, 12, 10, 20, 0),
    OleTime(2012, 9, 12, 10, 45, 0),
    OleTime(2012, 9, 12, 10, 58, 59),
    OleTime(2012, 9, 12, 10, 59, 0),
    COleDateTime(OleTime(2012, 9, 12, 10, 59, 59).m_dt + Seconds(0.7), COleDateTime::valid),
    OleTime(2012, 9, 12, 11, 0, 0),
    OleTime(2012, 9, 12, 9, 5, 7),
    OleTime(2012, 9, 12, 0, 0, 0),
    OleTime(2012, 9, 11, 10, 5, 0),
    COleDateTime(OleTime(2012, 9, 12, 10, 5, 0).m_dt, COleDateTime::invalid),
    COleDateTime(12345.678, COleDateTime::invalid),
    COleDateTime(1.5, COleDateTime::null),
    COleDateTime(-1.25, COleDateTime::valid),
    COleDateTime(0.0, COleDateTime::valid),
    COleDateTime(-0.0, COleDateTime::valid),
    COleDateTime(std::numeric_limits<double>::quiet_NaN(), COleDateTime::valid),
    COleDateTime(1e7, COleDateTime::valid),
};

// Clock readings for CheckCall0: several within or near the QSO hour above, one a day earlier, and
// two near the origin of COleDateTime's day count.
const std::vector<CivilTime> kClockTimes = {
    {2012, 9, 12, 10, 15, 0}, {2012, 9, 12, 10, 15, 0}, {2012, 9, 12, 10, 25, 0},
    {2012, 9, 12, 10, 45, 0}, {2012, 9, 12, 10, 59, 0}, {2012, 9, 12, 10, 20, 0},
    {2012, 9, 11, 10, 15, 0}, {2012, 9, 12, 11, 0, 0},  {2012, 9, 12, 0, 0, 0},
    {2012, 9, 12, 9, 5, 0},   {1899, 12, 30, 0, 5, 0},  {1899, 12, 29, 6, 0, 0},
};

// Station details as a previous session may have left them.
const std::vector<std::map<std::string, std::string>> kStoredSettings = {
    {},
    {{"Address", "Main St 1<CR><LF>Town"},
     {"SoapBox", "Good<CR><LF>conditions"},
     {"Operators", "UA3AAA UA3BBB"},
     {"Name", "Ivan"},
     {"Claimed", "77"}},
    {{"Club", "CC"}, {"Email", "a@b.c"}, {"Address", "One line"}},
};

// The last template is built with an explicit length of 5 so that its embedded NUL and the bytes
// after it are kept.
const std::vector<std::string> kTemplates = {"", "X-TEMPLATE: 1\r\n", "NO-LINE-END",
                                             std::string("A\0B\r\n", 5)};

// Gives one trail line per QSO with every field the host sends, the time as its raw day count and
// its status.
std::string Describe(const HostQso& q) {
    std::ostringstream out;
    out << "own=" << q.ownCall << "|call=" << q.workedCall << "|t=" << q.time.m_dt << "/"
        << q.time.m_status << "|f=" << q.freqHz << "|mode=" << q.mode << "|rst=" << q.rstSent << "/"
        << q.rstRcvd << "|exch=" << q.exchSent << "/" << q.exchRcvd << "|pfx=" << q.countryPrefix
        << "|aux=" << q.auxText << "|band=" << q.band;
    return Visible(out.str());
}

// How often the sequences reached the paths that matter, so that a generator
// that stops reaching them shows.
struct Reached {
    // Counts CheckCall0 calls the module answered with 4.
    int repeatsWarned = 0;
    int recordsRemoved = 0;
    int removedOnlyOfRegion = 0; // the only record of its region on its band
    int removedOnlyOfPair = 0;   // the only record of its call and mode on its band
    int removedLastOfBand = 0;
    int removedWithoutCall = 0;
    int addedAgain = 0; // a removed record stored again
    // AddData0 answered 1 while the module's log did not grow.
    int duplicatesHeld = 0;
    // Refusals (answer 0) where the mode is not a contest mode or an exchange is empty;
    // refusedForRegion counts the other refusals.
    int refusedWithLine = 0;
    int refusedForRegion = 0;
    // Summaries taken while the last reset asked for a report mode other than 0.
    int reportsWritten = 0;
    // A band new to the list, added after a summary since the last reset, that the list then
    // holds.
    int bandsAfterSort = 0;
    // Summaries whose band list holds two bands with the same BandKey.
    int tiedBands = 0;
};

class Sequence {
  public:
    // Every random choice comes from rng_ in a fixed order, so one seed always replays the same
    // sequence; both sides get the same stored settings and, half the time, the same cabrillo.ini
    // template, so they start equal.
    Sequence(unsigned seed, Reached& reached) : rng_(seed), reached_(reached) {
        module_ = std::make_unique<StatsModule>(Over(moduleFakes_, moduleFiles_));
        reference_ =
            std::make_unique<reference::ReferenceModule>(Over(referenceFakes_, referenceFiles_));
        const auto& stored = kStoredSettings[Pick(kStoredSettings.size())];
        for (testing::FakeSettingsStore* s : {&moduleFakes_.settings, &referenceFakes_.settings}) {
            for (const auto& [key, value] : stored) {
                s->Set("Plugins\\ULMAK.ini", "Settings", key, value);
            }
        }
        if (Chance(0.5)) {
            const std::string& t = kTemplates[Pick(kTemplates.size())];
            moduleFiles_.Put("cabrillo.ini", t);
            referenceFiles_.Put("cabrillo.ini", t);
        }
    }

    // Runs `steps` random calls; false at the first difference.
    bool Run(int steps) {
        // Nine sequences in ten start with a reset; the rest begin by calling modules that were
        // never reset.
        if (Chance(0.9) && !Reset()) {
            return false;
        }
        for (int i = 0; i < steps; ++i) {
            const double r = Uniform();
            bool same;
            // The thresholds give 38% AddData0, 10% random RemoveData0, 8% removal of a stored
            // record, 4% re-adding, 18% CheckCall0, 16% GetResult0 and 6% reset.
            if (r < 0.38) {
                same = Add();
            } else if (r < 0.48) {
                same = Remove();
            } else if (r < 0.56) {
                same = RemoveStored();
            } else if (r < 0.60) {
                same = AddAgain();
            } else if (r < 0.78) {
                same = Check();
            } else if (r < 0.94) {
                same = Result();
            } else {
                same = Reset();
            }
            if (!same) {
                return false;
            }
        }
        // A sequence that agreed throughout still ends with a summary and a full comparison that
        // includes every file.
        return Result() && SameSurroundings(true);
    }

    std::string Trail() const {
        std::string all;
        for (const std::string& step : trail_) {
            all += "  " + step + "\n";
        }
        return all;
    }

  private:
    // Both sides use the same fake types but each gets its own instances and its own memory file
    // system, so nothing one side writes is visible to the other.
    static Platform Over(testing::FakePlatform& fakes, FileSystem& files) {
        return Platform{fakes.settings, fakes.clock,  fakes.launcher,
                        fakes.messages, fakes.dialog, files};
    }

    std::size_t Pick(std::size_t n) {
        // n - 1 wraps when n is 0, so every caller passes a non-empty pool or checks for emptiness
        // first.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    bool Chance(double p) { return Uniform() < p; }
    template <typename T> const T& From(const std::vector<T>& pool) {
        return pool[Pick(pool.size())];
    }

    bool Differ(const std::string& what) {
        // The failure carries the whole trail, so a differing sequence can be read call by call;
        // returning false ends the sequence.
        ADD_FAILURE() << what << "\nafter these calls:\n" << Trail();
        return false;
    }

    // Everything outside the results: settings, dialog, checker and, when
    // asked, every file. Files change only at a reset, at a refusal (a line
    // that stays in the file until the pass ends) and at a report, so they
    // are compared before each reset, after each report and at the end.
    bool SameSurroundings(bool files) {
        std::string diff = testing::SurroundingsDiffer(moduleFakes_, referenceFakes_);
        if (diff.empty() && files) {
            // File contents are compared only when asked, and only once settings, dialog and
            // checker already agree.
            diff = testing::FilesDiffer(moduleFiles_.Contents(), referenceFiles_.Contents());
        }
        return diff.empty() || Differ(diff);
    }

    HostQso FreshQso() {
        HostQso q;
        q.ownCall = From(kOwnCalls);
        q.workedCall = From(kCalls);
        q.time = From(kTimes);
        q.freqHz = From(kFrequencies);
        q.mode = From(kModes);
        q.rstSent = From(kReports);
        q.rstRcvd = From(kReports);
        q.exchSent = From(kExchanges);
        q.exchRcvd = From(kExchanges);
        q.countryPrefix = From(kPrefixes);
        q.auxText = From(kAuxTexts);
        q.band = From(kBands);
        return q;
    }

    // A QSO offered before, or one like it, or a new one.
    HostQso SomeQso() {
        // With earlier QSOs available, 20% repeat one exactly, 10% move it to another time, 5%
        // move it to another band, and the other 65% fall through to a fresh QSO.
        if (!offered_.empty()) {
            const double r = Uniform();
            HostQso q = offered_[Pick(offered_.size())];
            if (r < 0.2) {
                return q;
            }
            if (r < 0.3) {
                q.time = From(kTimes);
                return q;
            }
            if (r < 0.35) {
                q.band = From(kBands);
                return q;
            }
        }
        return FreshQso();
    }

    bool Reset() {
        // Repeats in each pool weight the draw, so report mode 0 or 1 comes up two times in three
        // and an OK answer half the time.
        const int reportMode = From(std::vector<int>{0, 0, 1, 1, 5, -1});
        const std::string ownCall = From(kOwnCalls);
        const int answer =
            From(std::vector<int>{kDialogOk, kDialogOk, kDialogCancel, kDialogFailed});
        // In these pools an empty callsign or "-" means the dialog field is left as it was.
        const std::string callsign = From(std::vector<std::string>{"", "RK3A", "UA3AAA/P"});
        const std::string address = From(std::vector<std::string>{
            "-", "", "Main St 1\r\nTown", "One\nTwo\rThree", "lit<CR>eral"});
        const std::string soapbox =
            From(std::vector<std::string>{"-", "", "Hi\r\nthere", "x<LF>y"});
        const std::string category = From(std::vector<std::string>{"-", "SINGLE-OP"});
        // The lambda copies every choice, so both fakes answer alike; only an OK answer edits the
        // fields, and then it always sets claimed and appends to operators.
        const auto respond = [=](StationDialogFields& f) {
            if (answer == kDialogOk) {
                if (!callsign.empty()) {
                    f.callsign = callsign;
                }
                if (address != "-") {
                    f.address = address;
                }
                if (soapbox != "-") {
                    f.soapbox = soapbox;
                }
                if (category != "-") {
                    f.category = category;
                }
                f.claimed = "999";
                f.operators += " UA3CCC";
            }
            return answer;
        };
        moduleFakes_.dialog.respond = respond;
        referenceFakes_.dialog.respond = respond;
        trail_.push_back("ResetStats0(" + std::to_string(reportMode) + ", " + Visible(ownCall) +
                         ") dialog " + std::to_string(answer));

        if (!SameSurroundings(true)) { // the previous pass's files, before they are truncated
            return false;
        }
        const int m = module_->ResetStats(reportMode, ownCall);
        const int r = reference_->ResetStats(reportMode, ownCall);
        if (const std::string diff = testing::AnswersDiffer("ResetStats0", m, r); !diff.empty()) {
            return Differ(diff);
        }
        // No summary has been taken in this pass yet, and reportMode_ decides whether later
        // summaries are expected to touch files.
        sorted_ = false;
        reportMode_ = reportMode;
        return SameSurroundings(false);
    }

    bool Add() {
        const HostQso q = SomeQso();
        offered_.push_back(q);
        trail_.push_back("AddData0 " + Describe(q));
        // Log size and whether the band was already listed are read before AddData0, to classify
        // the outcome afterwards.
        const std::size_t before = module_->Log().size();
        const bool bandWasNew = !module_->Bands().Contains(q.band);
        const int m = module_->AddData(testing::ReportOf(q));
        const int r = reference_->AddData(testing::ReportOf(q));
        if (const std::string diff = testing::AnswersDiffer("AddData0", m, r); !diff.empty()) {
            return Differ(diff);
        }
        const bool stored = module_->Log().size() > before;
        reached_.duplicatesHeld += m == 1 && !stored;
        // Splits refusals by mode and exchanges alone into those counted as leaving a line in a
        // file and the rest.
        const bool lineDue = !IsContestMode(q.mode) || q.exchSent.empty() || q.exchRcvd.empty();
        reached_.refusedWithLine += m == 0 && lineDue;
        reached_.refusedForRegion += m == 0 && !lineDue;
        reached_.bandsAfterSort += sorted_ && bandWasNew && module_->Bands().Contains(q.band);
        return true;
    }

    bool Remove() {
        HostQso q = SomeQso();
        // Three removals in ten change time, frequency and sent report, and one in ten the
        // exchanges, so the request can differ from every stored record in those fields.
        if (Chance(0.3)) {
            q.time = From(kTimes);
            q.freqHz = From(kFrequencies);
            q.rstSent = From(kReports);
        }
        if (Chance(0.1)) {
            q.exchSent = From(kExchanges);
            q.exchRcvd = From(kExchanges);
        }
        trail_.push_back("RemoveData0 " + Describe(q));
        const std::size_t before = module_->Log().size();
        const int m = module_->RemoveData(testing::ReportOf(q));
        const int r = reference_->RemoveData(testing::ReportOf(q));
        if (const std::string diff = testing::AnswersDiffer("RemoveData0", m, r); !diff.empty()) {
            return Differ(diff);
        }
        // Only the module's log is measured; the reference's answer was already checked equal to
        // the module's.
        reached_.recordsRemoved += module_->Log().size() < before;
        return true;
    }

    // Removes a stored record by its call, mode and band, noting what the
    // removal takes from the summary; the summaries are often compared right
    // after. The QSO is kept to be added again.
    bool RemoveStored() {
        // A live reference: it shows the removal made below, which the size check at the end
        // depends on.
        const QsoLog& log = module_->Log();
        if (log.empty()) {
            return true;
        }
        const QsoRecord chosen = log[Pick(log.size())];
        // RemoveData0 takes the first record of the chosen one's call, mode and band.
        const QsoRecord* first = nullptr;
        // The search always finds a record, since chosen came from the log itself, so first is
        // never null below.
        for (const QsoRecord& r : log) {
            if (r.call == chosen.call && r.mode == chosen.mode && r.band == chosen.band) {
                first = &r;
                break;
            }
        }
        bool otherOfRegion = false;
        bool otherOfPair = false;
        bool otherOfBand = false;
        // Any other record on the band counts toward otherOfBand, but only records with a call
        // count toward region and pair, as ScoreLog skips the rest.
        for (const QsoRecord& r : log) {
            if (&r == first || r.band != first->band) {
                continue;
            }
            otherOfBand = true;
            if (!r.call.empty()) {
                otherOfRegion = otherOfRegion || r.region == first->region;
                otherOfPair =
                    otherOfPair || (r.pairCall == first->pairCall && r.mode == first->mode);
            }
        }
        // Copied before RemoveData0 changes the log that first points into.
        const QsoRecord removed = *first;
        reached_.removedOnlyOfRegion +=
            !removed.call.empty() && !removed.region.empty() && !otherOfRegion;
        reached_.removedOnlyOfPair += !removed.call.empty() && !otherOfPair;
        reached_.removedLastOfBand += !otherOfBand;
        reached_.removedWithoutCall += removed.call.empty();

        // The QSO the host reported for it: a region comes back from the call
        // with a home-country prefix, and a record without one had another.
        HostQso q;
        q.ownCall = From(kOwnCalls);
        q.workedCall = removed.call;
        q.time = removed.time;
        // Rebuilds a frequency in Hz from the stored kHz plus 0 to 999 Hz, in 64 bits and capped
        // at the 32-bit maximum; e.g. 3550 kHz gives 3550000 to 3550999.
        const std::uint64_t hz = std::uint64_t{removed.freqKhz} * 1000 + Pick(1000);
        q.freqHz = static_cast<std::uint32_t>(std::min<std::uint64_t>(hz, 0xFFFFFFFFu));
        q.mode = removed.mode;
        q.rstSent = removed.rstSent;
        q.rstRcvd = removed.rstRcvd;
        q.exchSent = removed.exchSent;
        q.exchRcvd = removed.exchRcvd;
        q.countryPrefix = removed.region.empty() ? "DL" : "UA";
        q.auxText = removed.auxText;
        q.band = removed.band;
        removed_.push_back(q);

        trail_.push_back("RemoveData0 (stored) " + Describe(q));
        const std::size_t before = log.size();
        const int m = module_->RemoveData(testing::ReportOf(q));
        const int r = reference_->RemoveData(testing::ReportOf(q));
        if (const std::string diff = testing::AnswersDiffer("RemoveData0", m, r); !diff.empty()) {
            return Differ(diff);
        }
        // Exactly one record must go; through the live reference, before - 1 is the expected size.
        if (log.size() != before - 1) {
            return Differ("RemoveData0 of a stored record removed none");
        }
        ++reached_.recordsRemoved;
        // Half the time the summaries are compared right away, while the removal's effect on them
        // is fresh.
        return Chance(0.5) ? Result() : true;
    }

    // Adds a QSO removed before once more.
    bool AddAgain() {
        if (removed_.empty()) {
            return true;
        }
        // The same rebuilt QSO that removed the record is offered again unchanged.
        const HostQso q = removed_[Pick(removed_.size())];
        trail_.push_back("AddData0 (again) " + Describe(q));
        const std::size_t before = module_->Log().size();
        const int m = module_->AddData(testing::ReportOf(q));
        const int r = reference_->AddData(testing::ReportOf(q));
        if (const std::string diff = testing::AnswersDiffer("AddData0", m, r); !diff.empty()) {
            return Differ(diff);
        }
        // Counted only when the module stored it again.
        reached_.addedAgain += module_->Log().size() > before;
        return Chance(0.5) ? Result() : true;
    }

    bool Check() {
        CivilTime now = From(kClockTimes);
        std::string call = From(kCalls);
        std::string mode = From(kModes);
        if (!offered_.empty() && Chance(0.7)) {
            // A station offered before, often in its own mode and near its time.
            const HostQso& q = offered_[Pick(offered_.size())];
            call = q.workedCall;
            if (Chance(0.7)) {
                mode = q.mode;
            }
            CivilTime t;
            // A QSO time that does not convert keeps the random clock reading; otherwise the
            // minute moves ahead by 0 to 20 and stops at 59 without touching the hour, so minute
            // 45 plus 20 reads 59.
            if (Chance(0.7) && ToCivilTime(q.time, t)) {
                now = t;
                now.minute = std::min(59, t.minute + From(std::vector<int>{0, 0, 1, 5, 14, 20}));
            }
        }
        moduleFakes_.clock.now = now;
        referenceFakes_.clock.now = now;
        trail_.push_back("CheckCall0(" + Visible(call) + ", " + Visible(mode) + ") at " +
                         std::to_string(now.year) + "-" + std::to_string(now.month) + "-" +
                         std::to_string(now.day) + " " + std::to_string(now.hour) + ":" +
                         std::to_string(now.minute));
        // Both buffers start with the same 400 bytes and WarningsDiffer sees all of them, so bytes
        // a side leaves untouched must match as well as the text.
        std::vector<char> mWarning(400, '\x5A'), rWarning(400, '\x5A');
        const int m = module_->CheckCall(call, mode, mWarning.data());
        const int r = reference_->CheckCall(call, mode, rWarning.data());
        if (const std::string diff = testing::AnswersDiffer("CheckCall0", m, r); !diff.empty()) {
            return Differ(diff);
        }
        if (const std::string diff =
                testing::WarningsDiffer(std::string_view(mWarning.data(), mWarning.size()),
                                        std::string_view(rWarning.data(), rWarning.size()));
            !diff.empty()) {
            return Differ(diff);
        }
        reached_.repeatsWarned += m == 4;
        return true;
    }

    bool Result() {
        trail_.push_back("GetResult0");
        // Both results start from the same value, so a side that leaves it unwritten differs from
        // one that writes it.
        int mResult = 0x5A5A5A5A;
        int rResult = 0x5A5A5A5A;
        const std::string m = module_->GetResult(&mResult);
        const std::string r = reference_->GetResult(&rResult);
        if (const std::string diff = testing::SummariesDiffer(m, mResult, r, rResult);
            !diff.empty()) {
            return Differ(diff);
        }
        // From here until the next reset a summary has been taken, which bandsAfterSort relies on.
        sorted_ = true;
        reached_.reportsWritten += reportMode_ != 0;
        // Pads every listed band to its BandKey and sorts, so equal keys sit side by side; "160m"
        // and "0160m" both pad to the 20-byte "0000000000000000160m".
        std::vector<std::string> keys;
        for (const std::string& band : module_->Bands()) {
            keys.push_back(BandKey(band));
        }
        std::sort(keys.begin(), keys.end());
        reached_.tiedBands += std::adjacent_find(keys.begin(), keys.end()) != keys.end();
        // Files are compared only when the reset asked for a report.
        return SameSurroundings(reportMode_ != 0);
    }

    static std::string BandKey(const std::string& band) {
        // Left-pads with '0' to 20 bytes and leaves longer names whole; "80m" becomes 17 zeros
        // followed by "80m".
        return band.size() >= 20 ? band : std::string(20 - band.size(), '0') + band;
    }

    // Declared first so it is seeded before the constructor body draws from it.
    std::mt19937 rng_;
    Reached& reached_;
    // The modules go before the files they may still have open.
    testing::FakePlatform moduleFakes_;
    testing::MemoryFileSystem moduleFiles_;
    testing::FakePlatform referenceFakes_;
    testing::MemoryFileSystem referenceFiles_;
    // Made in the constructor body, after the fakes and files they are built over.
    std::unique_ptr<StatsModule> module_;
    std::unique_ptr<reference::ReferenceModule> reference_;
    // Every QSO sent to AddData0, repeats included, for SomeQso and Check to draw from.
    std::vector<HostQso> offered_;
    std::vector<HostQso> removed_; // QSOs of records taken out by RemoveStored
    std::vector<std::string> trail_;
    bool sorted_ = false;
    int reportMode_ = 0;
};

// An unset or empty variable gives the fallback; text that does not start with digits parses as 0.
unsigned EnvOr(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0'
               ? static_cast<unsigned>(std::strtoul(value, nullptr, 10))
               : fallback;
}

TEST(Differential, ModuleAndReferenceAgreeOnRandomCallSequences) {
    const unsigned sequences = EnvOr("STATS_DIFF_SEQUENCES", 5000);
    const unsigned firstSeed = EnvOr("STATS_DIFF_FIRST_SEED", 1);
    Reached reached;
    int failures = 0;
    // Stops after three failing seeds, so one fault does not flood the output.
    for (unsigned seed = firstSeed; seed < firstSeed + sequences && failures < 3; ++seed) {
        // Step counts come from a generator of their own, seeded from the seed, so they do not
        // shift the Sequence's draws; each sequence runs 1 to 60 steps.
        std::mt19937 lengths(seed * 7919u);
        const int steps = std::uniform_int_distribution<int>(1, 60)(lengths);
        Sequence sequence(seed, reached);
        if (!sequence.Run(steps)) {
            ADD_FAILURE() << "seed " << seed;
            ++failures;
        }
    }
    // Reach is checked only on runs of 1000 sequences or more, as shorter runs need not touch
    // every path.
    if (sequences >= 1000) {
        EXPECT_GT(reached.repeatsWarned, 0);
        EXPECT_GT(reached.recordsRemoved, 0);
        EXPECT_GT(reached.removedOnlyOfRegion, 0);
        EXPECT_GT(reached.removedOnlyOfPair, 0);
        EXPECT_GT(reached.removedLastOfBand, 0);
        EXPECT_GT(reached.removedWithoutCall, 0);
        EXPECT_GT(reached.addedAgain, 0);
        EXPECT_GT(reached.duplicatesHeld, 0);
        EXPECT_GT(reached.refusedWithLine, 0);
        EXPECT_GT(reached.refusedForRegion, 0);
        EXPECT_GT(reached.reportsWritten, 0);
        EXPECT_GT(reached.bandsAfterSort, 0);
        EXPECT_GT(reached.tiedBands, 0);
    }
}

} // namespace
} // namespace stats
