#include "host/robot/simulate/simulator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/file_names.h"
#include "host/logs/country_prefix.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/check/cross_check.h"
#include "host/robot/outputs/check_outputs.h"
#include "report/cabrillo.h"
#include "rules/modes.h"
#include "rules/region.h"

namespace stats::robot {
namespace {

// Saturday 12:00 UTC; the contest runs 24 hours, 72 rounds.
constexpr int kStartYear = 2025, kStartMonth = 6, kStartDay = 14, kStartHour = 12;
constexpr int kRounds = 72;

struct BandChoice {
    const char* band;
    unsigned lowKhz, highKhz;
};
constexpr BandChoice kBands[] = {{"160m", 1810, 1990}, {"80m", 3510, 3790}, {"40m", 7010, 7190}};
constexpr const char* kModes[] = {"CW", "SSB", "BPSK63"};
constexpr const char* kCategories[] = {"SINGLE-OP CW", "SINGLE-OP MIXED", "MULTI-OP"};

// One line a station writes, before the log is put in time order.
struct Written {
    std::int64_t minutes; // true time
    std::string call;
    int band;
    int mode;
    unsigned freqKhz;
    int serialSent = 0;  // filled in time order
    int serialRcvd = -1; // the partner's serial, once known; or a fixed wrong one
    int partner = -1;    // station index, -1 for a call that sent no log
    int event = 0;       // the QSO it belongs to, to pair serials
    int wrongRcvd = 0;   // when non-zero, logged instead of the partner's serial
    const char* truthVerdict = nullptr;
    std::string truthDetail, truthError;
};

class Simulator {
  public:
    explicit Simulator(const SimulationOptions& o) : o_(o), random_(o.seed) {}

    SimulatedContest Run() {
        MakeCalls();
        ChooseStations();
        MakeQsos();
        return WriteLogs();
    }

  private:
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    bool FarFromStations(const std::string& call, int except) const {
        for (int i = 0; i < static_cast<int>(calls_.size()); ++i) {
            if (i != except && CallDistance(call, calls_[i]) <= 2) {
                return false;
            }
        }
        return true;
    }

    std::string RandomHomeCall() {
        static const char* const prefixes[] = {"UA", "RA", "RK", "RN", "RU", "RV", "RW", "RZ"};
        for (;;) {
            std::string call = prefixes[Below(8)];
            call += static_cast<char>('0' + Below(10));
            const int letters = 2 + Below(2);
            for (int i = 0; i < letters; ++i) {
                call += static_cast<char>('A' + Below(26));
            }
            if (LookupRegion(call) != nullptr && !logs::CountryPrefixOfCall(call).empty()) {
                return call;
            }
        }
    }

    // In a contest of up to kSpacedStations, calls at least three edits
    // apart, so that every injected bust has one true explanation; more
    // such calls than that do not exist, so larger contests (the
    // benchmark's) have merely distinct calls.
    void MakeCalls() {
        constexpr int kSpacedStations = 100;
        const bool spaced = o_.stations <= kSpacedStations;
        std::unordered_set<std::string> taken;
        while (static_cast<int>(calls_.size()) < o_.stations) {
            std::string call = RandomHomeCall();
            if (taken.count(call) == 0 && (!spaced || FarFromStations(call, -1))) {
                taken.insert(call);
                calls_.push_back(call);
            }
        }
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
    }

    // A call one edit from the station's that is no station's and far from
    // every other.
    std::string BustOf(int station) {
        const std::string& call = calls_[station];
        for (int tries = 0; tries < 200; ++tries) {
            std::string bust = call;
            const int at = 2 + Below(static_cast<int>(call.size()) - 2);
            if (bust[at] >= '0' && bust[at] <= '9') {
                continue;
            }
            const char letter = static_cast<char>('A' + Below(26));
            if (letter == bust[at]) {
                continue;
            }
            bust[at] = letter;
            // Still a call of the home country that names a region, so the
            // module takes it and only the check can tell.
            if (LookupRegion(bust) != nullptr && !logs::CountryPrefixOfCall(bust).empty() &&
                FarFromStations(bust, station)) {
                return bust;
            }
        }
        return std::string();
    }

    std::string UniqueCall() {
        for (;;) {
            std::string call = RandomHomeCall();
            if (FarFromStations(call, -1) && uniques_.insert(call).second) {
                return call;
            }
        }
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
        // (low station, high station, mode, round): never twice, so that no
        // repeat happens by chance.
        std::set<std::tuple<int, int, int, int>> met;
        const std::int64_t start =
            MinutesOf(CivilTime{kStartYear, kStartMonth, kStartDay, kStartHour, 0, 0});
        int event = 0;
        for (long long e = 0; e < events && n >= 2; ++e) {
            const int a = Below(n);
            int b = Below(n - 1);
            b += b >= a;
            const int mode = Below(3);
            const int round = Below(kRounds);
            if (!met.emplace(std::min(a, b), std::max(a, b), mode, round).second) {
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
            if (sendsLog_[a] && sendsLog_[b]) {
                erred = InjectError(a, b, lineA, lineB, writeB);
            }
            if (writeA) {
                lines_[a].push_back(lineA);
            }
            if (writeB) {
                lines_[b].push_back(lineB);
            }
            if (sendsLog_[a] && sendsLog_[b] && !erred && Uniform() < o_.dupeRate) {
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

    // True when an error was put in.
    bool InjectError(int a, int b, Written& lineA, Written& lineB, bool& writeB) {
        const double r = Uniform();
        double edge = o_.bustedRate;
        if (r < edge) {
            const std::string bust = BustOf(b);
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
        return false;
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
        contest.clockOffsets = offsets_;
        // Serials in true time order; each side then learns the other's.
        std::unordered_map<long long, int> sent; // event * n + station -> serial
        for (int i = 0; i < n; ++i) {
            std::stable_sort(
                lines_[i].begin(), lines_[i].end(),
                [](const Written& x, const Written& y) { return x.minutes < y.minutes; });
            int serial = 0;
            for (Written& w : lines_[i]) {
                w.serialSent = ++serial;
                sent[static_cast<long long>(w.event) * n + i] = w.serialSent;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (!sendsLog_[i]) {
                continue;
            }
            StationProfile profile;
            profile.callsign = calls_[i];
            profile.category = kCategories[i % 3];
            profile.name = "Operator " + calls_[i];
            std::vector<RobotQso> scored;
            std::string body;
            for (Written& w : lines_[i]) {
                int rcvd = 0;
                if (w.partner >= 0) {
                    const auto it = sent.find(static_cast<long long>(w.event) * n + w.partner);
                    rcvd = it != sent.end() ? it->second : 1 + Below(999);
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
                qso.hostMode = kModes[w.mode];
                qso.freqKhz = w.freqKhz;
                qso.minutes = w.minutes + offsets_[i];
                qso.rstSent = qso.rstRcvd = w.mode == 1 ? "59" : "599";
                qso.exchSent = Serial(w.serialSent);
                qso.exchRcvd = Serial(rcvd);
                const CivilTime t = CivilOfMinutes(qso.minutes);
                body += CabrilloQsoLine(calls_[i], qso.call, qso.freqKhz,
                                        FindContestMode(qso.hostMode)->cabrilloCode,
                                        OleTime(t.year, t.month, t.day, t.hour, t.minute, 0),
                                        qso.rstSent, qso.exchSent, qso.rstRcvd, qso.exchRcvd);
                scored.push_back(std::move(qso));
            }
            const std::string header =
                CabrilloHeader(profile, static_cast<int>(ContestScore(scored)));
            const int firstLine =
                1 + static_cast<int>(std::count(header.begin(), header.end(), '\n'));
            for (std::size_t q = 0; q < lines_[i].size(); ++q) {
                const Written& w = lines_[i][q];
                if (w.truthVerdict != nullptr) {
                    contest.truth.push_back({calls_[i], firstLine + static_cast<int>(q), w.call,
                                             w.truthVerdict, w.truthDetail, w.truthError});
                }
            }
            if (offsets_[i] != 0) {
                contest.truth.push_back({calls_[i], 0, "", "CLOCK", std::to_string(offsets_[i]),
                                         "the log's clock is off"});
            }
            contest.logFiles.push_back(CabrilloFileName(calls_[i]));
            contest.logTexts.push_back(header + body + "END-OF-LOG:\r\n");
        }
        AddNoLogTruth(contest);
        return contest;
    }

    // The lines naming a station that sent no log: NO-LOG when two logs or
    // more name it, else UNIQUE.
    void AddNoLogTruth(SimulatedContest& contest) {
        const int n = o_.stations;
        for (int z = 0; z < n; ++z) {
            if (sendsLog_[z]) {
                continue;
            }
            int loggers = 0;
            for (int i = 0; i < n; ++i) {
                if (!sendsLog_[i]) {
                    continue;
                }
                const bool names = std::any_of(lines_[i].begin(), lines_[i].end(),
                                               [&](const Written& w) { return w.partner == z; });
                loggers += names;
            }
            for (int i = 0; i < n; ++i) {
                if (!sendsLog_[i]) {
                    continue;
                }
                const std::string header = CabrilloHeader(StationProfile(), 0);
                const int firstLine =
                    1 + static_cast<int>(std::count(header.begin(), header.end(), '\n'));
                for (std::size_t q = 0; q < lines_[i].size(); ++q) {
                    if (lines_[i][q].partner == z) {
                        contest.truth.push_back({calls_[i], firstLine + static_cast<int>(q),
                                                 calls_[z], loggers >= 2 ? "NO-LOG" : "UNIQUE", "",
                                                 "the station sent no log"});
                    }
                }
            }
        }
    }

    const SimulationOptions o_;
    std::mt19937_64 random_;
    std::vector<std::string> calls_;
    std::unordered_set<std::string> uniques_;
    std::vector<bool> sendsLog_;
    std::vector<int> offsets_;
    std::vector<std::vector<Written>> lines_;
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
}

int RunSimulateCommand(const std::vector<std::string>& args) {
    SimulationOptions options;
    std::string out;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& name = args[i];
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(name + " needs a value");
            }
            const std::string& value = args[++i];
            std::size_t used = 0;
            if (name == "--out") {
                out = value;
            } else if (name == "--stations" || name == "--qsos") {
                const int number = std::stoi(value, &used);
                if (used != value.size() || number < 0) {
                    throw std::invalid_argument(name + " needs a whole number");
                }
                (name == "--stations" ? options.stations : options.qsos) = number;
            } else if (name == "--seed") {
                options.seed = std::stoull(value, &used);
            } else {
                double* rate = name == "--busted"     ? &options.bustedRate
                               : name == "--missing"  ? &options.missingRate
                               : name == "--exchange" ? &options.exchangeRate
                               : name == "--dupe"     ? &options.dupeRate
                               : name == "--unique"   ? &options.uniqueRate
                               : name == "--clock"    ? &options.clockRate
                               : name == "--no-log"   ? &options.noLogRate
                                                      : nullptr;
                if (rate == nullptr) {
                    throw std::invalid_argument("unknown option " + name);
                }
                *rate = std::stod(value, &used);
                if (used != value.size() || *rate < 0 || *rate > 1) {
                    throw std::invalid_argument(name + " needs a rate from 0 to 1");
                }
            }
        }
        if (out.empty()) {
            throw std::invalid_argument("--out DIR is needed");
        }
    } catch (const std::logic_error& e) {
        std::cerr << "stats-robot simulate: " << e.what() << "\n"
                  << "usage: stats-robot simulate --stations N --qsos M --seed S --out DIR\n"
                  << "       [--busted R] [--missing R] [--exchange R] [--dupe R] [--unique R]\n"
                  << "       [--clock R] [--no-log R]   (rates from 0 to 1)\n";
        return 1;
    }
    try {
        const SimulatedContest contest = Simulate(options);
        WriteSimulation(contest, out);
        std::cout << contest.logFiles.size() << " logs of " << contest.calls.size() << " stations, "
                  << contest.truth.size() << " truth rows in " << out << "\n";
    } catch (const std::exception& e) {
        std::cerr << "stats-robot simulate: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace stats::robot
