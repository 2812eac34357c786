// A contest made up, for the tests, the benchmark and the demonstration:
// home-country stations working each other in rounds over a weekend, each
// writing its Cabrillo log as the module does, with errors put in at given
// rates and a record of the verdict each error must get.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stats::robot {

struct SimulationOptions {
    int stations = 20;
    int qsos = 100; // QSOs a station makes, roughly
    std::uint64_t seed = 1;
    // Each a fraction of QSOs (or of stations for the clock and the missing log).
    double bustedRate = 0;   // one side logs the other's call wrong
    double missingRate = 0;  // one side does not log the QSO
    double exchangeRate = 0; // one side logs the received exchange wrong
    double dupeRate = 0;     // a QSO logged twice in one round by both
    double uniqueRate = 0;   // a call that sent no log and nobody else worked
    double clockRate = 0;    // a station whose clock is off (minutes or an hour)
    double noLogRate = 0;    // a station that sends no log
    // The errors real contests showed, each off by default.
    double misdatedRate = 0;    // stations with a block of lines dated a day early
    double clockJumpRate = 0;   // stations whose clock jumps minutes ahead mid-log
    double blankFieldRate = 0;  // QSOs one side writes with its sent exchange blank
    double nbspRate = 0;        // stations whose lines have a no-break space after QSO:
    double doubleBustRate = 0;  // QSOs in which both sides log the other's call wrong
    double partnerDupeRate = 0; // QSOs one side logs twice in the round, the other once
    // Every call within two edits of every other (RA3AA, RA3AB...), as in
    // a field day; at most as many stations as such calls.
    bool denseCalls = false;
};

// One injected error and what the check must make of it.
struct TruthRow {
    std::string station; // the log holding the line
    int line = 0;        // its line number in that log
    std::string call;    // the call as logged
    std::string verdict; // "BUSTED", "NIL", ...
    std::string detail;  // the call really worked, the exchange sent, ...
    std::string error;   // what was injected
};

// A run of a log's lines whose time is off by the same amount, as the check
// must find it (the columns of the check's clocks.csv).
struct ClockTruth {
    std::string station;
    int firstLine = 0; // line numbers in the log, inclusive
    int lastLine = 0;
    int offsetMinutes = 0; // the log's time minus the true time
    int partnerLines = -1; // the partners' lines showing it; -1 when not known
};

struct SimulatedContest {
    std::vector<std::string> calls;    // every station, in order
    std::vector<std::string> logFiles; // file names written (a station without a log writes none)
    std::vector<std::string> logTexts; // the Cabrillo texts, parallel to logFiles
    std::vector<TruthRow> truth;       // the lines' verdicts
    // The clock errors beyond the window, by station in order, each
    // station's in file order.
    std::vector<ClockTruth> clocks;
};

// Makes the contest in memory; the same options always give the same contest.
SimulatedContest Simulate(const SimulationOptions& options);

// Writes each log as DIR/<call>.cbr, DIR/truth.csv
// (station,line,call,verdict,detail,error) and DIR/truth-clocks.csv
// (station,first_line,last_line,offset_minutes,partner_lines, the last
// empty when not known); creates DIR when missing.
// Throws std::runtime_error when a file cannot be written.
void WriteSimulation(const SimulatedContest& contest, const std::string& dir);

// `stats-robot simulate` with its arguments after the word: --stations N
// --qsos M --seed S --out DIR and the rates (--busted, --missing,
// --exchange, --dupe, --unique, --clock, --no-log, --misdated,
// --clock-jump, --blank-field, --nbsp, --double-bust, --partner-dupe) and
// the switch --dense-calls; the exit status.
int RunSimulateCommand(const std::vector<std::string>& args);

} // namespace stats::robot
