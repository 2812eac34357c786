/*
 * Turns the program's arguments into Options and a Command, and holds the usage text.
 * ParseCommandLine walks the arguments once, left to right, after resetting the options; an option
 * that takes values consumes the arguments after it. The first problem sets error and returns
 * kWrong, and a help option returns at once. HelpText is a fixed text stating how the player maps
 * log fields, which files it writes and its exit statuses.
 */
#include "host/player/command_line.h"

namespace stats::player {

Command ParseCommandLine(const std::vector<std::string>& args, Options& options,
                         std::string& error) {
    // Options are reset so no value from an earlier call survives a new parse, even one that ends
    // in kWrong; error is written only on failure.
    options = Options();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // has(count) is true when count more arguments follow this one; otherwise it writes the
        // error and the caller returns kWrong. With args {"--check", "CALL"}, i is 0 and i + 2 is
        // 2, not below 2, so the error reads "--check needs two values".
        auto has = [&](std::size_t count) {
            if (i + count < args.size()) {
                return true;
            }
            // Only counts 1 and 2 are asked for, so the message says either "a value" or "two
            // values".
            error = arg + " needs " + (count == 1 ? "a value" : "two values");
            return false;
        };
        // Help wins over anything after it, which is not looked at, but an error met earlier has
        // already returned kWrong.
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            return Command::kHelp;
        } else if (arg == "--call") {
            if (!has(1)) {
                return Command::kWrong;
            }
            // A repeated --call keeps the last value; ownCallGiven records that one was given at
            // all, whatever its text, even an empty one.
            options.ownCall = args[++i];
            options.ownCallGiven = true;
        } else if (arg == "--report") {
            options.report = true;
        } else if (arg == "--confirm") {
            // --confirm implies report mode, while --report alone leaves confirm false.
            options.report = true;
            options.confirm = true;
        } else if (arg == "--dir" || arg == "--dll" || arg == "--summary" || arg == "--html") {
            // Each of these four options takes one value, and a repeat keeps the last; the
            // conditional picks the member the value goes to.
            if (!has(1)) {
                return Command::kWrong;
            }
            (arg == "--dir"       ? options.folder
             : arg == "--dll"     ? options.dll
             : arg == "--summary" ? options.summaryFile
                                  : options.pageFile) = args[++i];
        } else if (arg == "--check") {
            if (!has(2)) {
                return Command::kWrong;
            }
            // Each --check adds a pair in the order given and never replaces an earlier one; i
            // skips both values so neither is read as a log name.
            options.checks.emplace_back(args[i + 1], args[i + 2]);
            i += 2;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1, so it is not an option but a log name; any longer argument
            // starting with '-' that matched nothing above is refused.
            error = "unknown option " + arg + " (see --help)";
            return Command::kWrong;
        } else if (options.logFile.empty()) {
            // Only the first argument that is not an option is the log; a second one is an error
            // rather than being ignored.
            options.logFile = arg;
        } else {
            error = "one log at a time: " + arg;
            return Command::kWrong;
        }
    }
    // Reached only when no argument asked for help, so a list with no log is an error, an empty
    // list included.
    if (options.logFile.empty()) {
        error = "no log given (see --help)";
        return Command::kWrong;
    }
    // kPlay always comes with a non-empty logFile.
    return Command::kPlay;
}

// Returns a string literal, which lives for the whole run; the caller must not free it.
const char* HelpText() {
    // The text states as fact how fields are mapped, which files are written and what each exit
    // status means; users rely on it, so a change to any of these calls for the same change here.
    return "Usage: stats-player [options] LOG\n"
           "\n"
           "Plays a log through Stats.dll as the Vestra host does: ResetStats0, one\n"
           "AddData0 per QSO in file order, then GetResult0. LOG is an ADIF file (.adi) or a\n"
           "Cabrillo log (2.0 or 3.0, recognised by START-OF-LOG:). Prints the summary the\n"
           "module returns, then the counts\n"
           "  Records: N, accepted: A, refused: R, not played: S (stored by the module: T)\n"
           "N every QSO record of the file; A those the module answered 1 for, a QSO it held\n"
           "already included; R those it answered 0 for; S those the player could not play;\n"
           "T the Total of the module's summary. For a Cabrillo log it also prints the\n"
           "log's CLAIMED-SCORE beside the module's score: \"claimed 1957, computed 1957\".\n"
           "\n"
           "Beside the module's files the player writes CALL-player.txt (a '/' in the call\n"
           "made '_', as in the Cabrillo file's name), one line for each record not played,\n"
           "each QSO the module refused without a line in CALL-ubn.txt (a home-country call\n"
           "that names no region), each QSO it held already, and each frequency not read as\n"
           "written: the record's number and place, call, date and time, and why.\n"
           "\n"
           "Options:\n"
           "  --call CALL        the own callsign, A-Z 0-9 and / only, upper-cased (default:\n"
           "                     an ADIF log's STATION_CALLSIGN, else OPERATOR, else MY_CALL,\n"
           "                     of its header or first record; a Cabrillo log's CALLSIGN)\n"
           "  --report           report mode: the module shows its station details dialog at\n"
           "                     ResetStats0 and writes the Cabrillo file at GetResult0\n"
           "  --confirm          report mode, and the player presses OK in the station details\n"
           "                     dialog as soon as it opens, keeping the details it shows (those\n"
           "                     of Plugins\\ULMAK.ini): for runs without a user\n"
           "  --dir FOLDER       the folder to work in, as the host's current folder: the module\n"
           "                     reads Plugins\\ULMAK.ini and cabrillo.ini there and writes the\n"
           "                     Cabrillo file and CALL-ubn.txt there, the player CALL-player.txt\n"
           "                     (created when missing; default: the current folder)\n"
           "  --dll PATH         the Stats.dll to load (default: the one beside this program)\n"
           "  --check CALL MODE  after the log is played, asks CheckCall0 whether CALL in MODE\n"
           "                     (a host mode name: CW, SSB, BPSK63) repeats a QSO of the log,\n"
           "                     and prints its answer (2 no repeat, 4 repeat) and the warning.\n"
           "                     The module reads the system clock, so it answers for the round\n"
           "                     running now (the UTC hour, minutes 0-19, 20-39 or 40-58): only\n"
           "                     QSOs of the log made in that round count, and at minute 59\n"
           "                     none does. To see a warning, play a log with a QSO of the\n"
           "                     running round. May be given more than once.\n"
           "  --summary FILE     also writes the summary and the counts line (and the claimed\n"
           "                     score line) to FILE, byte for byte\n"
           "  --html FILE        writes the contest page to FILE (default: CALL-report.html in\n"
           "                     the work folder): one self-contained HTML page with the\n"
           "                     summary, the regions worked on each band, the QSOs of each\n"
           "                     20-minute round, the modes, repeats in a round and every\n"
           "                     record that did not count\n"
           "  --help             shows this text\n"
           "\n"
           "What the host's arguments get from an ADIF record:\n"
           "  CALL -> worked callsign; QSO_DATE, TIME_ON (HHMM or HHMMSS) -> date-time;\n"
           "  MODE, SUBMODE (any letter case) -> mode: CW gives CW; SSB with any submode, and\n"
           "    USB and LSB as ADIF 2 wrote them, give SSB; PSK with submode PSK63 or BPSK63,\n"
           "    and PSK63 as ADIF 2 wrote it, give BPSK63; any other mode comes as its\n"
           "    SUBMODE, else its MODE (RTTY, FT8), and the module refuses it;\n"
           "  RST_SENT, RST_RCVD -> reports; STX_STRING (else STX) -> exchange sent;\n"
           "  SRX_STRING (else SRX) -> exchange received;\n"
           "  BAND in lower case -> band; without BAND, the band of FREQ;\n"
           "  FREQ (MHz) -> Hz, rounded to the nearest Hz. When FREQ in MHz is not in the\n"
           "    band, it is read as kHz, then as Hz, and the reading in the band is taken;\n"
           "    when none is, the QSO plays with the frequency 0. Both go in the report\n"
           "    file. Without FREQ the frequency is 0;\n"
           "  DXCC 54, 15, 126 -> country prefix UA, UA9, UA2, another entity -> none;\n"
           "    without DXCC the callsign decides: R or UA to UI before any '/' is Russia\n"
           "    (UA2 for a 2 followed by F or K, UA9 for 8, 9, 0, else UA), anything else\n"
           "    none.\n"
           "  Other fields are ignored, and so are tags without a length (<APP_LoTW_EOF>,\n"
           "  <EOF>); texts pass byte for byte (Windows-1251).\n"
           "A record without CALL, without a valid QSO_DATE or TIME_ON, or with neither\n"
           "BAND nor a FREQ that lies in a band is not played; the others are.\n"
           "\n"
           "What the host's arguments get from a Cabrillo QSO line, whose fields stand in\n"
           "the Velmora order: frequency, mode, date, time, own call, report sent, exchange\n"
           "sent, call, report received, exchange received (and in 3.0 perhaps a\n"
           "transmitter number):\n"
           "  frequency (kHz) -> Hz and the band of the band plan (a VHF band named by\n"
           "    its MHz, as 3.0 allows, is read as MHz);\n"
           "  mode CW -> CW, PH -> SSB, PM and DG -> BPSK63, RY -> RTTY, others as written;\n"
           "  date (YYYY-MM-DD) and time (HHMM) -> date-time; the reports and exchanges as\n"
           "  written; the call -> worked callsign, and the country prefix by the callsign\n"
           "  rule above. The own call column is not read: --call or CALLSIGN: gives it.\n"
           "  X-QSO lines are not played; a line that cannot be read is not played.\n"
           "\n"
           "Before the account line by line, the console tells the records that did not\n"
           "count as a whole, by reason and mode (\"4,485 refused: 3,324 no exchange\n"
           "received; 1,161 not a contest mode: FM 1,088, C4FM 68\"), the stored PSK QSOs\n"
           "(the summary's columns are CW and SSB), and a log that spans more days than\n"
           "the contest's weekend. Each file is named once it is written.\n"
           "\n"
           "Exit status:\n"
           "  0  played, and every file the run names was written\n"
           "  1  wrong options, an own call that is no callsign (only A-Z, 0-9 and '/'),\n"
           "     no own call, or no folder to work in\n"
           "  2  the log cannot be read: missing, a folder, not permitted, not a log,\n"
           "     or an ADIF file that breaks off (the message names the place)\n"
           "  3  Stats.dll cannot be loaded or lacks an export\n"
           "  4  out of memory: the module stopped taking QSOs (the message says at which\n"
           "     record; the account and page cover the records up to it)\n"
           "  5  an output file cannot be written (the message names it)\n";
}

} // namespace stats::player
