#include "host/robot/simulate/simulator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <tsl/robin_set.h>

#include "base/file_names.h"
#include "host/logs/country_prefix.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/check/cross_check.h"
#include "host/robot/outputs/check_outputs.h"
#include "host/robot/threads/packed_key_hash.h"
#include "report/cabrillo.h"
#include "rules/categories.h"
#include "rules/modes.h"
#include "rules/region.h"

namespace stats::robot {
namespace {

// The calls of the home country the simulator makes up: a prefix, a digit
// and two or three letters.
constexpr const char* kHomePrefixes[] = {"UA", "RA", "RK", "RN", "RU", "RV", "RW", "RZ"};
constexpr std::size_t kHomeTails = 26 * 26 * 26; // the letters' numbers
constexpr std::size_t kHomeNumbers = 8 * 10 * 2 * kHomeTails;

// Saturday 12:00 UTC; the contest runs 24 hours, 72 rounds.
constexpr int kStartYear = 2025, kStartMonth = 6, kStartDay = 14, kStartHour = 12;
constexpr int kRounds = 72;
// The check's default window: a clock error within it is no error.
constexpr int kWindowMinutes = 3;

struct BandChoice {
    const char* band;
    unsigned lowKhz, highKhz;
};
constexpr BandChoice kBands[] = {{"160m", 1810, 1990}, {"80m", 3510, 3790}, {"40m", 7010, 7190}};
constexpr const char* kModes[] = {"CW", "SSB", "BPSK63"};

// One line a station writes, before the log is put in time order.
struct Written {
    std::int64_t minutes; // true time
    std::string call;
    int band;
    int mode;
    unsigned freqKhz;
    int serialSent = 0;     // filled in time order
    int serialRcvd = -1;    // the partner's serial, once known; or a fixed wrong one
    int partner = -1;       // station index, -1 for a call that sent no log
    int event = 0;          // the QSO it belongs to, to pair serials
    int wrongRcvd = 0;      // when non-zero, logged instead of the partner's serial
    int shift = 0;          // minutes added to the logged time (a misdated block, a clock jump)
    bool blankSent = false; // the sent exchange left out of the written line
    // A second line of the event in one log only: its received serial is
    // the partner's of the event, its own serial is sent to nobody.
    bool repeat = false;
    bool repeated = false;    // the event has a repeat, in one log or both
    bool clockLocked = false; // the partner's line of a line whose time is shifted
    const char* truthVerdict = nullptr;
    std::string truthDetail, truthError;
};

// The stations' calls by what is left of each once up to two of its
// characters are taken out. Two calls within two edits come to one such
// string: an insertion or a deletion takes a character out of one call, a
// substitution one out of each at the same place, a transposition the
// same one of the pair out of each, and the edits of two calls never
// overlap. So only the calls that share one with a call are measured, not
// every station's.
class NearCalls {
  public:
    std::size_t Size() const { return calls_.size(); }

    void Add(const std::string& call) {
        const int station = static_cast<int>(calls_.size());
        calls_.push_back(call);
        letters_.push_back(CallLetters(call));
        seen_.push_back(0);
        Shortened(call, keys_);
        for (const std::string& key : keys_) {
            std::vector<int>& stations = byKey_[key];
            if (stations.empty() || stations.back() != station) { // a key made twice
                stations.push_back(station);
            }
        }
    }

    // True when a call other than station `except`'s is two edits or fewer
    // from `call`.
    bool AnyWithinTwo(const std::string& call, int except) {
        if (++query_ == 0) { // the stamps wrapped: start them again
            std::fill(seen_.begin(), seen_.end(), 0);
            query_ = 1;
        }
        const std::uint64_t letters = CallLetters(call);
        Shortened(call, keys_);
        for (const std::string& key : keys_) {
            const auto found = byKey_.find(key);
            if (found == byKey_.end()) {
                continue;
            }
            for (const int i : found->second) {
                const std::size_t at = static_cast<std::size_t>(i);
                if (seen_[at] == query_) {
                    continue;
                }
                seen_[at] = query_;
                if (i != except && MayBeWithin(letters, letters_[at]) &&
                    CallDistance(call, calls_[at]) <= 2) {
                    return true;
                }
            }
        }
        return false;
    }

  private:
    // The call with none, one and two of its characters taken out (some
    // twice over where it holds a character twice).
    static void Shortened(const std::string& call, std::vector<std::string>& keys) {
        keys.clear();
        keys.push_back(call);
        const std::size_t size = call.size();
        for (std::size_t i = 0; i < size; ++i) {
            std::string one = call;
            one.erase(i, 1);
            for (std::size_t j = i; j + 1 < size; ++j) {
                std::string two = one;
                two.erase(j, 1);
                keys.push_back(std::move(two));
            }
            keys.push_back(std::move(one));
        }
    }

    std::vector<std::string> calls_;
    std::vector<std::uint64_t> letters_; // CallLetters of calls_
    std::unordered_map<std::string, std::vector<int>> byKey_;
    std::vector<std::string> keys_; // the one call's being added or asked about
    std::vector<unsigned> seen_;    // by station, the last query that measured its call
    unsigned query_ = 0;
};

// A value for the line of an event (a QSO, numbered from 1) in the log of
// each of its stations, two at most.
template <typename T> class ByEventAndStation {
  public:
    void Set(int event, int station, T value) {
        const auto at = static_cast<std::size_t>(event);
        if (at >= sides_.size()) {
            sides_.resize(std::max(at + 1, sides_.size() * 2));
        }
        for (Side& side : sides_[at]) {
            if (side.station == station || side.station < 0) {
                side.station = station;
                side.value = value;
                return;
            }
        }
        throw std::logic_error("a third station in one QSO");
    }

    const T* Find(int event, int station) const {
        const auto at = static_cast<std::size_t>(event);
        if (at < sides_.size()) {
            for (const Side& side : sides_[at]) {
                if (station >= 0 && side.station == station) {
                    return &side.value;
                }
            }
        }
        return nullptr;
    }

    const T& At(int event, int station) const {
        const T* value = Find(event, station);
        if (value == nullptr) {
            throw std::out_of_range("no line of the station in the QSO");
        }
        return *value;
    }

  private:
    struct Side {
        int station = -1;
        T value{};
    };
    std::vector<std::array<Side, 2>> sides_;
};

class Simulator {
  public:
    explicit Simulator(const SimulationOptions& o) : o_(o), random_(o.seed) {}

    SimulatedContest Run() {
        MakeCalls();
        ChooseStations();
        MakeQsos();
        MakeClockErrors();
        return WriteLogs();
    }

  private:
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    bool FarFromStations(const std::string& call, int except) {
        // The calls only ever grow by one at the end.
        while (nearCalls_.Size() < calls_.size()) {
            nearCalls_.Add(calls_[nearCalls_.Size()]);
        }
        return !nearCalls_.AnyWithinTwo(call, except);
    }

    // A call of the home country that names a region: one of kHomePrefixes,
    // a digit, two or three letters. Its number, for the tables below.
    std::size_t RandomHomeCall() {
        for (;;) {
            const std::size_t prefix = static_cast<std::size_t>(Below(8));
            const std::size_t digit = static_cast<std::size_t>(Below(10));
            const int letters = 2 + Below(2);
            std::size_t tail = 0;
            for (int i = 0; i < letters; ++i) {
                tail = tail * 26 + static_cast<std::size_t>(Below(26));
            }
            const std::size_t number =
                ((prefix * 10 + digit) * 2 + static_cast<std::size_t>(letters - 2)) * kHomeTails +
                tail;
            if (HomeCallValid(number)) {
                return number;
            }
        }
    }

    static std::string HomeCall(std::size_t number) {
        std::size_t tail = number % kHomeTails, rest = number / kHomeTails;
        const int letters = 2 + static_cast<int>(rest % 2);
        rest /= 2;
        std::string call = kHomePrefixes[rest / 10];
        call += static_cast<char>('0' + rest % 10);
        call.append(static_cast<std::size_t>(letters), 'A');
        for (int i = 0; i < letters; ++i, tail /= 26) {
            call[call.size() - 1 - static_cast<std::size_t>(i)] += static_cast<char>(tail % 26);
        }
        return call;
    }

    // The module takes the call, and only the check can tell it from a
    // station's.
    static bool TakenByModule(const std::string& call) {
        return LookupRegion(call) != nullptr && !logs::CountryPrefixOfCall(call).empty();
    }

    // What is known of each home call, by number: once asked, whether the
    // module takes it, and once the stations are all made, whether it is
    // far from every one (FarFromStations).
    enum : std::uint8_t { kValidKnown = 1, kValid = 2, kFarKnown = 4, kFar = 8 };

    bool HomeCallValid(std::size_t number) {
        if (homeCalls_.empty()) {
            homeCalls_.assign(kHomeNumbers, 0);
        }
        std::uint8_t& known = homeCalls_[number];
        if ((known & kValidKnown) == 0) {
            known |= kValidKnown | (TakenByModule(HomeCall(number)) ? kValid : 0);
        }
        return (known & kValid) != 0;
    }

    bool HomeCallFar(std::size_t number) {
        std::uint8_t& known = homeCalls_[number];
        if ((known & kFarKnown) == 0) {
            known |= kFarKnown | (FarFromStations(HomeCall(number), -1) ? kFar : 0);
        }
        return (known & kFar) != 0;
    }

    // True when every home call far from the stations is a unique call
    // already: in a large contest the stations' calls come within two
    // edits of nearly every one.
    bool HomeUniquesUsedUp() {
        if (farHomeCalls_ < 0) {
            farHomeCalls_ = 0;
            for (std::size_t number = 0; number < kHomeNumbers; ++number) {
                farHomeCalls_ += HomeCallValid(number) && HomeCallFar(number);
            }
        }
        return homeUniques_ >= farHomeCalls_;
    }

    // In a contest of up to kSpacedStations, calls at least three edits
    // apart, so that every injected bust has one true explanation; more
    // such calls than that do not exist, so larger contests (the
    // benchmark's) have merely distinct calls.
    void MakeCalls() {
        if (o_.denseCalls) {
            MakeDenseCalls();
            return;
        }
        constexpr int kSpacedStations = 100;
        const bool spaced = o_.stations <= kSpacedStations;
        std::unordered_set<std::string> taken;
        while (static_cast<int>(calls_.size()) < o_.stations) {
            std::string call = HomeCall(RandomHomeCall());
            if (taken.count(call) == 0 && (!spaced || FarFromStations(call, -1))) {
                taken.insert(call);
                calls_.push_back(call);
            }
        }
    }

    // A field day's calls: one prefix and digit, two letters after, so that
    // every call is within two edits of every other. The calls no station
    // takes are kept for the uniques and the busts.
    void MakeDenseCalls() {
        std::vector<std::string> pool;
        for (char first = 'A'; first <= 'Z'; ++first) {
            for (char second = 'A'; second <= 'Z'; ++second) {
                const std::string call = std::string("RA3") + first + second;
                if (TakenByModule(call)) {
                    pool.push_back(call);
                }
            }
        }
        // Room for a unique call or a bust to a call nobody has.
        if (o_.stations + 100 > static_cast<int>(pool.size())) {
            throw std::invalid_argument("--dense-calls takes at most " +
                                        std::to_string(pool.size() - 100) + " stations");
        }
        std::shuffle(pool.begin(), pool.end(), random_);
        calls_.assign(pool.begin(), pool.begin() + o_.stations);
        spareCalls_.assign(pool.begin() + o_.stations, pool.end());
    }

    void ChooseStations() {
        const int n = o_.stations;
        sendsLog_.assign(n, true);
        offsets_.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            if (Uniform() < o_.noLogRate) {
                sendsLog_[i] = false;
            } else if (Uniform() < o_.clockRate) {
                static const int choices[] = {60, -60, 2, -2, 120};
                offsets_[i] = choices[Below(5)];
            }
        }
        lines_.resize(n);
        bustFits_.resize(static_cast<std::size_t>(n));
    }

    // A call one edit from the station's that is no station's and far from
    // every other; in a dense field, one edit from the station's, and when
    // one can be, another real station's that `logger` does not work in
    // the mode and round (so that the line is no repeat).
    std::string BustOf(int station, int logger = -1, int mode = 0, int round = 0) {
        if (o_.denseCalls) {
            return DenseBustOf(station, logger, mode, round);
        }
        const std::string& call = calls_[station];
        // Whether each letter at each place makes a bust that will do, once
        // tried: the stations' calls are all made, so the answer stays,
        // and a station with no such bust is tried many times.
        std::vector<signed char>& fits = bustFits_[static_cast<std::size_t>(station)];
        if (fits.empty()) {
            fits.assign(call.size() * 26, -1);
        }
        for (int tries = 0; tries < 200; ++tries) {
            const int at = 2 + Below(static_cast<int>(call.size()) - 2);
            if (call[at] >= '0' && call[at] <= '9') {
                continue;
            }
            const char letter = static_cast<char>('A' + Below(26));
            if (letter == call[at]) {
                continue;
            }
            std::string bust = call;
            bust[at] = letter;
            signed char& fit = fits[static_cast<std::size_t>(at) * 26 + (letter - 'A')];
            if (fit < 0) {
                // Still a call of the home country that names a region.
                fit = TakenByModule(bust) && FarFromStations(bust, station);
            }
            if (fit != 0) {
                return bust;
            }
        }
        return std::string();
    }

    std::string DenseBustOf(int station, int logger, int mode, int round) {
        std::vector<int> near;
        for (int x = 0; x < o_.stations; ++x) {
            if (x != station && x != logger && sendsLog_[x] &&
                CallDistance(calls_[x], calls_[station]) == 1 &&
                met_.count(Meeting(logger, x, mode, round)) == 0) {
                near.push_back(x);
            }
        }
        if (!near.empty()) {
            const int x = near[Below(static_cast<int>(near.size()))];
            // No QSO of the two in that mode and round from now on either.
            met_.insert(Meeting(logger, x, mode, round));
            return calls_[x];
        }
        for (std::size_t k = 0; k < spareCalls_.size(); ++k) {
            if (CallDistance(spareCalls_[k], calls_[station]) == 1) {
                std::string call = spareCalls_[k];
                spareCalls_.erase(spareCalls_.begin() + static_cast<std::ptrdiff_t>(k));
                return call;
            }
        }
        return std::string();
    }

    // A call nobody else works, far from every station: a home call while
    // any such is left, else (the stations' calls come within two edits of
    // nearly every home call from about 3,000 stations on) a longer call.
    std::string UniqueCall() {
        if (o_.denseCalls && !spareCalls_.empty()) {
            std::string call = spareCalls_.back();
            spareCalls_.pop_back();
            return call;
        }
        // The stations' calls are all made: whether a home call is far from
        // them stays as found. Whether any is left is counted once it takes long.
        for (long long tries = 1; homeUniques_ < farHomeCalls_ || farHomeCalls_ < 0; ++tries) {
            const std::size_t number = RandomHomeCall();
            if (HomeCallFar(number)) {
                std::string call = HomeCall(number);
                if (uniques_.insert(call).second) {
                    ++homeUniques_;
                    return call;
                }
            }
            if (tries % 65536 == 0 && HomeUniquesUsedUp()) {
                break;
            }
        }
        // No home call is left: a longer one, four letters and more.
        for (long long tries = 0;; ++tries) {
            std::string call = kHomePrefixes[Below(8)];
            call += static_cast<char>('0' + Below(10));
            const int letters = 4 + static_cast<int>(std::min(tries / 100000, 4LL));
            for (int i = 0; i < letters; ++i) {
                call += static_cast<char>('A' + Below(26));
            }
            if (TakenByModule(call) && FarFromStations(call, -1) && uniques_.insert(call).second) {
                return call;
            }
        }
    }

    // Two stations (fewer than 2^27, as the options allow), a mode and a
    // round as one number, the same for either order of the stations.
    static std::uint64_t Meeting(int a, int b, int mode, int round) {
        const auto low = static_cast<std::uint64_t>(std::min(a, b));
        const auto high = static_cast<std::uint64_t>(std::max(a, b));
        return ((low << 27 | high) << 2 | static_cast<std::uint64_t>(mode)) << 7 |
               static_cast<std::uint64_t>(round);
    }

    Written Line(std::int64_t minutes, const std::string& call, int band, int mode, unsigned khz,
                 int partner, int event) {
        Written w;
        w.minutes = minutes;
        w.call = call;
        w.band = band;
        w.mode = mode;
        w.freqKhz = khz;
        w.partner = partner;
        w.event = event;
        return w;
    }

    void MakeQsos() {
        const int n = o_.stations;
        const long long events = static_cast<long long>(n) * o_.qsos / 2;
        // met_: (low station, high station, mode, round) never twice, so
        // that no repeat happens by chance.
        const std::int64_t start =
            MinutesOf(CivilTime{kStartYear, kStartMonth, kStartDay, kStartHour, 0, 0});
        int event = 0;
        for (long long e = 0; e < events && n >= 2; ++e) {
            const int a = Below(n);
            int b = Below(n - 1);
            b += b >= a;
            const int mode = Below(3);
            const int round = Below(kRounds);
            if (!met_.insert(Meeting(a, b, mode, round)).second) {
                continue;
            }
            const int band = Below(3);
            const BandChoice& plan = kBands[band];
            const unsigned khz =
                plan.lowKhz +
                static_cast<unsigned>(Below(static_cast<int>(plan.highKhz - plan.lowKhz)));
            // Minutes 2..15 of the round's window: a repeat a minute later
            // and a clock two minutes off both stay inside the window.
            const std::int64_t minutes = start + round * 20 + 2 + Below(14);
            ++event;
            Written lineA = Line(minutes, calls_[b], band, mode, khz, b, event);
            Written lineB = Line(minutes, calls_[a], band, mode, khz, a, event);
            bool writeA = sendsLog_[a];
            bool writeB = sendsLog_[b];
            bool erred = false;
            repeatBy_ = -1;
            if (sendsLog_[a] && sendsLog_[b]) {
                erred = InjectError(a, b, mode, round, lineA, lineB, writeB);
            }
            if (writeA) {
                lines_[a].push_back(lineA);
            }
            if (writeB) {
                lines_[b].push_back(lineB);
            }
            if (repeatBy_ >= 0) {
                // The partner's dupe: one side writes the QSO again, at once
                // or a minute later; the other's line stays the only one.
                const int by = repeatBy_, other = by == a ? b : a;
                lines_[by].back().repeated = lines_[other].back().repeated = true;
                Written again =
                    Line(minutes + repeatLater_, calls_[other], band, mode, khz, other, event);
                again.repeat = again.repeated = true;
                again.truthVerdict = "DUPE";
                again.truthError = "logged twice by one side";
                lines_[by].push_back(again);
            }
            if (sendsLog_[a] && sendsLog_[b] && !erred && Uniform() < o_.dupeRate) {
                lines_[a].back().repeated = lines_[b].back().repeated = true;
                ++event;
                Written againA = Line(minutes + 1, calls_[b], band, mode, khz, b, event);
                Written againB = Line(minutes + 1, calls_[a], band, mode, khz, a, event);
                againA.truthVerdict = againB.truthVerdict = "DUPE";
                againA.truthError = againB.truthError = "a repeat in the round";
                lines_[a].push_back(againA);
                lines_[b].push_back(againB);
            }
            if (sendsLog_[a] && Uniform() < o_.uniqueRate) {
                ++event;
                Written unique = Line(minutes + 1, UniqueCall(), band, mode, khz, -1, event);
                unique.truthVerdict = "UNIQUE";
                unique.truthError = "a call nobody else worked";
                lines_[a].push_back(unique);
            }
        }
    }

    // True when an error was put in. The kinds real contests showed come
    // last, so that with their rates 0 the same numbers draw the same errors.
    bool InjectError(int a, int b, int mode, int round, Written& lineA, Written& lineB,
                     bool& writeB) {
        const double r = Uniform();
        double edge = o_.bustedRate;
        if (r < edge) {
            const std::string bust = BustOf(b, a, mode, round);
            if (!bust.empty()) {
                lineA.call = bust;
                lineA.truthVerdict = "BUSTED";
                lineA.truthDetail = calls_[b];
                lineA.truthError = "busted call";
                lineB.truthVerdict = "OK";
                lineB.truthDetail = calls_[a] + " logged " + bust;
                lineB.truthError = "the partner busted the call";
                return true;
            }
            return false;
        }
        if (r < (edge += o_.missingRate)) {
            writeB = false;
            lineA.truthVerdict = "NIL";
            lineA.truthDetail = "not in the log of " + calls_[b];
            lineA.truthError = "missing in the partner's log";
            return true;
        }
        if (r < (edge += o_.exchangeRate)) {
            lineA.wrongRcvd = 1; // the serial logged is made wrong once serials are known
            lineA.truthVerdict = "BAD-EXCHANGE";
            lineA.truthError = "wrong exchange received";
            lineB.truthVerdict = "OK";
            lineB.truthError = "the partner logged a wrong exchange";
            return true;
        }
        if (r < (edge += o_.blankFieldRate)) {
            lineA.blankSent = true;
            lineA.truthVerdict = "REFUSED";
            lineA.truthDetail = "no exchange";
            lineA.truthError = "the sent exchange left blank";
            lineB.truthVerdict = "OK";
            lineB.truthError = "the partner left its sent exchange blank";
            return true;
        }
        if (r < (edge += o_.doubleBustRate)) {
            const std::string bustOfB = BustOf(b, a, mode, round);
            const std::string bustOfA = BustOf(a, b, mode, round);
            if (bustOfB.empty() || bustOfA.empty()) {
                return false;
            }
            lineA.call = bustOfB;
            lineB.call = bustOfA;
            lineA.truthVerdict = lineB.truthVerdict = "BUSTED";
            lineA.truthDetail = calls_[b];
            lineB.truthDetail = calls_[a];
            lineA.truthError = lineB.truthError = "both sides busted the other's call";
            return true;
        }
        if (r < (edge += o_.partnerDupeRate)) {
            repeatBy_ = Below(2) == 0 ? a : b;
            repeatLater_ = Below(2);
            Written& single = repeatBy_ == a ? lineB : lineA;
            // Now and then the single line is logged at the repeat's time:
            // nearer the repeat, it still belongs to the first line, whose
            // exchanges agree both ways.
            if (repeatLater_ != 0 && Below(2) == 0) {
                ++single.minutes;
            }
            single.truthVerdict = "OK";
            single.truthError = "the partner logged the QSO twice";
            return true;
        }
        return false;
    }

    // Minutes since 1970 to the dupe round they fall in (the hour's minutes
    // 0-19, 20-39, 40-58), -1 for minute 59, which is in none.
    static std::int64_t RoundOf(std::int64_t minutes) {
        const std::int64_t minute = minutes % 60;
        return minute == 59 ? -1 : minutes / 60 * 3 + minute / 20;
    }

    // A line the check confirms from its partner's line, both free of any
    // other error, neither side's time off: a clock error may sit on it.
    bool ClockFree(int station, std::size_t q) const {
        const Written& w = lines_[station][q];
        if (w.truthVerdict != nullptr || w.repeated || w.shift != 0 || w.clockLocked ||
            w.partner < 0 || !sendsLog_[w.partner] || offsets_[w.partner] != 0) {
            return false;
        }
        const std::size_t* at = lineOf_.Find(w.event, w.partner);
        if (at == nullptr) {
            return false;
        }
        const Written& p = lines_[w.partner][*at];
        return p.truthVerdict == nullptr && !p.repeated && p.shift == 0 && !p.clockLocked;
    }

    int PartnersOf(int station, std::size_t first, std::size_t end) const {
        std::set<int> partners;
        for (std::size_t q = first; q < end; ++q) {
            partners.insert(lines_[station][q].partner);
        }
        return static_cast<int>(partners.size());
    }

    void Shift(int station, std::size_t first, std::size_t end, int minutes) {
        for (std::size_t q = first; q < end; ++q) {
            Written& w = lines_[station][q];
            w.shift = minutes;
            lines_[w.partner][lineOf_.At(w.event, w.partner)].clockLocked = true;
        }
        segments_[station].push_back({first, end - 1, minutes});
    }

    // A jump of `minutes` from line `first` on makes no line a repeat of
    // another in its round, and no shifted line falls in the window of
    // another line of its partner's with this station.
    bool JumpKeepsLinesApart(int station, std::size_t first, int minutes) const {
        const std::vector<Written>& lines = lines_[station];
        for (std::size_t q = first; q < lines.size(); ++q) {
            const Written& w = lines[q];
            const std::int64_t logged = w.minutes + minutes;
            const std::int64_t round = RoundOf(logged);
            for (std::size_t r = 0; r < lines.size(); ++r) {
                const Written& other = lines[r];
                if (r != q && round >= 0 && other.call == w.call && other.mode == w.mode &&
                    RoundOf(other.minutes + (r >= first ? minutes : 0)) == round) {
                    return false;
                }
            }
            for (const Written& p : lines_[w.partner]) {
                const std::int64_t partnerLogged = p.minutes + p.shift;
                if (p.partner == station && p.mode == w.mode && partnerLogged >= logged - 4 &&
                    partnerLogged <= logged + 4) {
                    return false;
                }
            }
        }
        return true;
    }

    // The clock errors of whole runs of lines, once every QSO is made, from
    // a generator of their own so that the rest of the contest stays as it
    // is without them: a block of lines dated a day early, a clock that
    // jumps ahead mid-log, each on lines the check can confirm (six lines
    // at least, three partners at least, no other error on them or on
    // their partners' lines) and on stations whose clock is otherwise right.
    void MakeClockErrors() {
        const int n = o_.stations;
        segments_.resize(n);
        nbsp_.assign(n, false);
        if (o_.misdatedRate <= 0 && o_.clockJumpRate <= 0 && o_.nbspRate <= 0) {
            return;
        }
        std::mt19937_64 random(o_.seed ^ 0x9e3779b97f4a7c15ull);
        const auto uniform = [&] { return std::uniform_real_distribution<double>(0, 1)(random); };
        const auto below = [&](int k) {
            return std::uniform_int_distribution<int>(0, k - 1)(random);
        };
        for (int i = 0; i < n; ++i) {
            std::stable_sort(
                lines_[i].begin(), lines_[i].end(),
                [](const Written& x, const Written& y) { return x.minutes < y.minutes; });
            for (std::size_t q = 0; q < lines_[i].size(); ++q) {
                if (!lines_[i][q].repeat) {
                    lineOf_.Set(lines_[i][q].event, i, q);
                }
            }
        }
        constexpr std::size_t kMinLines = 6;
        constexpr int kMinPartners = 3;
        for (int i = 0; i < n; ++i) {
            const bool misdated = uniform() < o_.misdatedRate;
            const bool jumps = uniform() < o_.clockJumpRate;
            nbsp_[i] = uniform() < o_.nbspRate;
            if (!sendsLog_[i] || offsets_[i] != 0) {
                continue;
            }
            const std::size_t size = lines_[i].size();
            if (misdated) {
                // Runs of free lines long enough, then a block inside one.
                std::vector<std::pair<std::size_t, std::size_t>> runs;
                for (std::size_t q = 0; q < size;) {
                    std::size_t end = q;
                    while (end < size && ClockFree(i, end)) {
                        ++end;
                    }
                    if (end - q >= kMinLines) {
                        runs.emplace_back(q, end);
                    }
                    q = end + 1;
                }
                if (!runs.empty()) {
                    const auto [runFirst, runEnd] = runs[below(static_cast<int>(runs.size()))];
                    const std::size_t length =
                        std::min(runEnd - runFirst, kMinLines + static_cast<std::size_t>(below(7)));
                    const std::size_t first =
                        runFirst + static_cast<std::size_t>(
                                       below(static_cast<int>(runEnd - runFirst - length) + 1));
                    if (PartnersOf(i, first, first + length) >= kMinPartners) {
                        Shift(i, first, first + length, -24 * 60);
                    }
                }
            }
            if (jumps && segments_[i].empty()) {
                std::size_t free = size;
                while (free > 0 && ClockFree(i, free - 1)) {
                    --free;
                }
                for (int tries = 0; tries < 20 && size - free >= kMinLines; ++tries) {
                    const std::size_t first =
                        free + static_cast<std::size_t>(
                                   below(static_cast<int>(size - free - kMinLines) + 1));
                    // Minutes well beyond the window, never near a whole hour
                    // (an hour off is the other error).
                    int minutes = 7 + below(84);
                    if (minutes >= 56 && minutes <= 64) {
                        continue;
                    }
                    if (PartnersOf(i, first, size) >= kMinPartners &&
                        JumpKeepsLinesApart(i, first, minutes)) {
                        Shift(i, first, size, minutes);
                        break;
                    }
                }
            }
        }
    }

    std::string Serial(int serial) const {
        char text[16];
        std::snprintf(text, sizeof text, "%05d", serial % 100000);
        return text;
    }

    SimulatedContest WriteLogs() {
        const int n = o_.stations;
        SimulatedContest contest;
        contest.calls = calls_;
        // Serials in true time order; each side then learns the other's.
        ByEventAndStation<int> sent; // the serials sent
        for (int i = 0; i < n; ++i) {
            std::stable_sort(
                lines_[i].begin(), lines_[i].end(),
                [](const Written& x, const Written& y) { return x.minutes < y.minutes; });
            int serial = 0;
            for (Written& w : lines_[i]) {
                w.serialSent = ++serial;
                if (!w.repeat) {
                    sent.Set(w.event, i, w.serialSent);
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            if (!sendsLog_[i]) {
                continue;
            }
            StationProfile profile;
            profile.callsign = calls_[i];
            // The contest's own categories, in the module's code page, as the
            // station details dialog offers them.
            const RuleTable<ContestCategory> categories = ContestCategories();
            profile.category =
                std::string(categories[static_cast<std::size_t>(i) % categories.size()].name);
            profile.name = "Operator " + calls_[i];
            std::vector<RobotQso> scored;
            std::string body;
            for (Written& w : lines_[i]) {
                int rcvd = 0;
                if (w.partner >= 0) {
                    const int* serial = sent.Find(w.event, w.partner);
                    rcvd = serial != nullptr ? *serial : 1 + Below(999);
                } else {
                    rcvd = 1 + Below(999);
                }
                const std::string trueRcvd = Serial(rcvd);
                if (w.wrongRcvd != 0) {
                    rcvd += 1 + Below(50);
                    w.truthDetail = trueRcvd;
                }
                RobotQso qso;
                qso.call = w.call;
                qso.band = kBands[w.band].band;
                qso.SetHostMode(kModes[w.mode]);
                qso.freqKhz = w.freqKhz;
                qso.minutes = w.minutes + offsets_[i] + w.shift;
                qso.rstSent = qso.rstRcvd = w.mode == 1 ? "59" : "599";
                qso.exchSent = w.blankSent ? std::string() : Serial(w.serialSent);
                qso.exchRcvd = Serial(rcvd);
                const CivilTime t = CivilOfMinutes(qso.minutes);
                std::string line = CabrilloQsoLine(
                    calls_[i], qso.call, qso.freqKhz, FindContestMode(qso.HostMode())->cabrilloCode,
                    OleTime(t.year, t.month, t.day, t.hour, t.minute, 0), qso.rstSent, qso.exchSent,
                    qso.rstRcvd, qso.exchRcvd);
                if (nbsp_[i]) {
                    // "QSO:" then a no-break space in the log's code page,
                    // Windows-1251 as its header's texts.
                    line.replace(4, 1, "\xA0");
                }
                body += line;
                if (w.blankSent) {
                    qso.refusal = "no exchange"; // the module stores no such QSO
                }
                scored.push_back(std::move(qso));
            }
            const std::string header =
                CabrilloHeader(profile, static_cast<int>(ContestScore(scored)));
            const int firstLine =
                1 + static_cast<int>(std::count(header.begin(), header.end(), '\n'));
            for (std::size_t q = 0; q < lines_[i].size(); ++q) {
                const Written& w = lines_[i][q];
                TruthRow row{calls_[i],     firstLine + static_cast<int>(q),
                             w.call,        w.truthVerdict != nullptr ? w.truthVerdict : "",
                             w.truthDetail, w.truthError};
                if (ClocksApart(i, w) && row.verdict != "REFUSED") {
                    JudgedApart(row, w);
                }
                if (!row.verdict.empty()) {
                    contest.truth.push_back(std::move(row));
                }
            }
            // A whole log's clock off by more than the window, then the runs.
            const int lastLine = firstLine + static_cast<int>(lines_[i].size()) - 1;
            if (std::abs(offsets_[i]) > kWindowMinutes && !lines_[i].empty()) {
                contest.clocks.push_back({calls_[i], firstLine, lastLine, offsets_[i], -1});
            }
            for (const Segment& s : segments_[i]) {
                contest.clocks.push_back({calls_[i], firstLine + static_cast<int>(s.first),
                                          firstLine + static_cast<int>(s.last), s.minutes,
                                          static_cast<int>(s.last - s.first + 1)});
            }
            contest.logFiles.push_back(CabrilloFileName(calls_[i]));
            contest.logTexts.push_back(header + body + "END-OF-LOG:\r\n");
        }
        AddNoLogTruth(contest);
        return contest;
    }

    // Two clocks each within the window but apart by more than it (2 and
    // -2 minutes off): neither is corrected, so their lines of one QSO lie
    // outside each other's window.
    bool ClocksApart(int station, const Written& w) const {
        const int p = w.partner;
        return p >= 0 && sendsLog_[p] && std::abs(offsets_[station]) <= kWindowMinutes &&
               std::abs(offsets_[p]) <= kWindowMinutes &&
               std::abs(offsets_[station] - offsets_[p]) > kWindowMinutes;
    }

    // Such a line is judged as if the other log had none: NIL when its call
    // is a station's that sent a log, else UNIQUE or NO-LOG by how many
    // logs name the call.
    void JudgedApart(TruthRow& row, const Written& w) {
        if (stationOf_.empty()) {
            for (int i = 0; i < o_.stations; ++i) {
                stationOf_[calls_[i]] = i;
                for (const Written& x : lines_[i]) {
                    if (sendsLog_[i]) {
                        Naming& naming = namedBy_[x.call];
                        naming.loggers += naming.last != i;
                        naming.last = i;
                    }
                }
            }
        }
        const auto station = stationOf_.find(w.call);
        if (station != stationOf_.end() && sendsLog_[station->second]) {
            row.verdict = "NIL";
            row.detail = "not in the log of " + w.call;
        } else {
            row.verdict = namedBy_[w.call].loggers >= 2 ? "NO-LOG" : "UNIQUE";
            row.detail.clear();
        }
        row.error = "the two clocks differ by more than the window" +
                    (w.truthError.empty() ? std::string() : "; " + w.truthError);
    }

    // The lines naming a station that sent no log: NO-LOG when two logs or
    // more name it, else UNIQUE.
    void AddNoLogTruth(SimulatedContest& contest) {
        const int n = o_.stations;
        // By station without a log, the lines naming it: (logger, index),
        // in the loggers' order.
        std::vector<std::vector<std::pair<int, std::size_t>>> naming(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!sendsLog_[i]) {
                continue;
            }
            for (std::size_t q = 0; q < lines_[i].size(); ++q) {
                const int z = lines_[i][q].partner;
                if (z >= 0 && !sendsLog_[z]) {
                    naming[static_cast<std::size_t>(z)].emplace_back(i, q);
                }
            }
        }
        const std::string header = CabrilloHeader(StationProfile(), 0);
        const int firstLine = 1 + static_cast<int>(std::count(header.begin(), header.end(), '\n'));
        for (int z = 0; z < n; ++z) {
            const auto& lines = naming[static_cast<std::size_t>(z)];
            int loggers = 0;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                loggers += k == 0 || lines[k].first != lines[k - 1].first;
            }
            for (const auto& [i, q] : lines) {
                contest.truth.push_back({calls_[i], firstLine + static_cast<int>(q), calls_[z],
                                         loggers >= 2 ? "NO-LOG" : "UNIQUE", "",
                                         "the station sent no log"});
            }
        }
    }

    struct Segment {
        std::size_t first, last; // indices in the station's lines, inclusive
        int minutes;
    };

    const SimulationOptions o_;
    std::mt19937_64 random_;
    std::vector<std::string> calls_;
    std::vector<std::string> spareCalls_; // a dense field's calls no station has
    std::unordered_set<std::string> uniques_;
    std::vector<std::uint8_t> homeCalls_; // by home call number: kValidKnown...
    long long homeUniques_ = 0;           // home calls among uniques_
    long long farHomeCalls_ = -1;         // home calls far from the stations, once counted
    std::vector<bool> sendsLog_;
    std::vector<int> offsets_;
    std::vector<std::vector<Written>> lines_;
    tsl::robin_set<std::uint64_t, PackedKeyHash> met_; // Meeting of the two stations of each QSO
    int repeatBy_ = -1;   // the station that logs the QSO being made twice, if one does
    int repeatLater_ = 0; // minutes from its first line to the repeat
    std::vector<std::vector<Segment>> segments_; // by station
    NearCalls nearCalls_;                        // calls_, as far as made
    std::vector<std::vector<signed char>>
        bustFits_;           // by station: BustOf's answers, as far as known
    std::vector<bool> nbsp_; // by station
    std::unordered_map<std::string, int> stationOf_; // call -> station
    struct Naming {
        int last = -1;   // the last station found logging the call
        int loggers = 0; // how many stations log it
    };
    std::unordered_map<std::string, Naming> namedBy_; // call -> the stations logging it
    ByEventAndStation<std::size_t> lineOf_;           // the index of each line
};

} // namespace

SimulatedContest Simulate(const SimulationOptions& options) {
    return Simulator(options).Run();
}

void WriteSimulation(const SimulatedContest& contest, const std::string& dir) {
    std::filesystem::create_directories(dir);
    for (std::size_t i = 0; i < contest.logFiles.size(); ++i) {
        std::ofstream out(dir + "/" + contest.logFiles[i], std::ios::binary);
        out << contest.logTexts[i];
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + dir + "/" + contest.logFiles[i]);
        }
    }
    std::ofstream truth(dir + "/truth.csv", std::ios::binary);
    truth << "station,line,call,verdict,detail,error\n";
    for (const TruthRow& row : contest.truth) {
        truth << CsvField(row.station) << ',' << row.line << ',' << CsvField(row.call) << ','
              << row.verdict << ',' << CsvField(row.detail) << ',' << CsvField(row.error) << '\n';
    }
    if (!truth.flush()) {
        throw std::runtime_error("cannot write " + dir + "/truth.csv");
    }
    std::ofstream clocks(dir + "/truth-clocks.csv", std::ios::binary);
    clocks << "station,first_line,last_line,offset_minutes,partner_lines\n";
    for (const ClockTruth& row : contest.clocks) {
        clocks << CsvField(row.station) << ',' << row.firstLine << ',' << row.lastLine << ','
               << row.offsetMinutes << ','
               << (row.partnerLines < 0 ? std::string() : std::to_string(row.partnerLines)) << '\n';
    }
    if (!clocks.flush()) {
        throw std::runtime_error("cannot write " + dir + "/truth-clocks.csv");
    }
}

namespace {

constexpr const char* kSimulateUsage =
    "Usage: stats-robot simulate --stations N --qsos M --seed S --out DIR [RATE]...\n"
    "Makes up a contest: a Cabrillo log a station as the module writes it, with\n"
    "errors put in at the given rates, DIR/truth.csv (the verdict each error must\n"
    "get) and DIR/truth-clocks.csv (the clock corrections the check must find).\n"
    "The same options make the same contest.\n"
    "\n"
    "  --stations N      stations (20)       --qsos M   QSOs a station, roughly (100)\n"
    "  --seed S          the random seed (1) --out DIR  where (created when missing)\n"
    "Rates, each from 0 to 1 (0), of QSOs or, where marked *, of stations:\n"
    "  --busted R  --missing R  --exchange R  --dupe R  --unique R  --clock R*\n"
    "  --no-log R*  --misdated R*  --clock-jump R*  --blank-field R  --nbsp R*\n"
    "  --double-bust R  --partner-dupe R\n"
    "  --dense-calls     every call within two edits of every other (RA3AA, RA3AB...)\n"
    "  -h, --help        shows this text\n"
    "\n"
    "Exit status: 0 written; 1 wrong options; 2 a file that cannot be written.\n";

// A whole number of [0, max] as written in full, or nothing.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t max) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int RunSimulateCommand(const std::vector<std::string>& args) {
    SimulationOptions options;
    std::string out;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& name = args[i];
            if (name == "--help" || name == "-h") {
                std::cout << kSimulateUsage;
                return 0;
            }
            if (name == "--dense-calls") {
                options.denseCalls = true;
                continue;
            }
            double* rate = name == "--busted"         ? &options.bustedRate
                           : name == "--missing"      ? &options.missingRate
                           : name == "--exchange"     ? &options.exchangeRate
                           : name == "--dupe"         ? &options.dupeRate
                           : name == "--unique"       ? &options.uniqueRate
                           : name == "--clock"        ? &options.clockRate
                           : name == "--no-log"       ? &options.noLogRate
                           : name == "--misdated"     ? &options.misdatedRate
                           : name == "--clock-jump"   ? &options.clockJumpRate
                           : name == "--blank-field"  ? &options.blankFieldRate
                           : name == "--nbsp"         ? &options.nbspRate
                           : name == "--double-bust"  ? &options.doubleBustRate
                           : name == "--partner-dupe" ? &options.partnerDupeRate
                                                      : nullptr;
            if (rate == nullptr && name != "--out" && name != "--stations" && name != "--qsos" &&
                name != "--seed") {
                throw std::invalid_argument((name.size() > 1 && name[0] == '-'
                                                 ? "unknown option "
                                                 : "unexpected argument ") +
                                            name);
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                throw std::invalid_argument(name + " needs a value");
            }
            const std::string& value = args[++i];
            if (name == "--out") {
                out = value;
            } else if (name == "--stations" || name == "--qsos") {
                const auto number = WholeNumber(value, 100000000);
                if (!number) {
                    throw std::invalid_argument(name + " needs a whole number, not " + value);
                }
                (name == "--stations" ? options.stations : options.qsos) =
                    static_cast<int>(*number);
            } else if (name == "--seed") {
                const auto number = WholeNumber(value, UINT64_MAX);
                if (!number) {
                    throw std::invalid_argument("--seed needs a whole number, not " + value);
                }
                options.seed = *number;
            } else {
                std::size_t used = 0;
                bool read = true;
                try {
                    *rate = std::stod(value, &used);
                } catch (const std::exception&) {
                    read = false;
                }
                if (!read || used != value.size() || !(*rate >= 0 && *rate <= 1)) {
                    throw std::invalid_argument(name + " needs a rate from 0 to 1, not " + value);
                }
            }
        }
        if (out.empty()) {
            throw std::invalid_argument("--out DIR is needed");
        }
    } catch (const std::invalid_argument& e) {
        std::cerr << "stats-robot: simulate: " << e.what()
                  << " (see stats-robot simulate --help)\n";
        return 1;
    }
    try {
        const SimulatedContest contest = Simulate(options);
        WriteSimulation(contest, out);
        const auto count = [](std::size_t n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        std::cout << count(contest.logFiles.size(), "log", "logs") << " of "
                  << count(contest.calls.size(), "station", "stations") << ", "
                  << count(contest.truth.size(), "truth row", "truth rows") << " and "
                  << count(contest.clocks.size(), "clock row", "clock rows") << " in " << out
                  << "\n";
    } catch (const std::invalid_argument& e) { // options that cannot go together
        std::cerr << "stats-robot: simulate: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "stats-robot: simulate: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace stats::robot
