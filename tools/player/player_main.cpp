// stats-player: plays an ADIF log through Stats.dll as the host does. It
// loads the DLL with LoadLibraryA, finds the exports by their plain names
// and calls them with the host's full argument lists: ResetStats0, one
// AddData0 per QSO, GetResult0, and CheckCall0 on request.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/file_names.h"
#include "tools/host/dialog_watcher.h"
#include "tools/host/stats_library.h"
#include "tools/player/adif_reader.h"
#include "tools/player/qso_mapping.h"

namespace stats::player {
namespace {

// The exit statuses that kHelp documents. Play also returns kExitUsage for a log with no own
// callsign and for a folder it cannot work in.
constexpr int kExitUsage = 1;
constexpr int kExitBadLog = 2;
constexpr int kExitNoModule = 3;

const char kHelp[] =
    "Usage: stats-player [options] LOG.adi\n"
    "\n"
    "Plays an ADIF log through Stats.dll as the Vestra host does: ResetStats0, one\n"
    "AddData0 per QSO in file order, then GetResult0. Prints the summary the module\n"
    "returns and a line with how many QSOs it stored and how many it refused.\n"
    "\n"
    "Options:\n"
    "  --call CALL        the own callsign (default: the log's first STATION_CALLSIGN,\n"
    "                     else its first OPERATOR)\n"
    "  --report           report mode: the module shows its station details dialog at\n"
    "                     ResetStats0 and writes the Cabrillo file at GetResult0\n"
    "  --confirm          report mode, and the player presses OK in the station details\n"
    "                     dialog as soon as it opens, keeping the details it shows (those\n"
    "                     of Plugins\\ULMAK.ini): for runs without a user\n"
    "  --dir FOLDER       the folder to work in, as the host's current folder: the module\n"
    "                     reads Plugins\\ULMAK.ini and cabrillo.ini there and writes the\n"
    "                     Cabrillo file and CALL-ubn.txt there (created when missing;\n"
    "                     default: the current folder)\n"
    "  --dll PATH         the Stats.dll to load (default: the one beside this program)\n"
    "  --check CALL MODE  after the log is played, asks CheckCall0 whether CALL in MODE\n"
    "                     (a host mode name: CW, SSB, BPSK63) repeats a QSO of the log,\n"
    "                     and prints its answer (2 no repeat, 4 repeat) and the warning.\n"
    "                     The module reads the system clock, so it answers for the round\n"
    "                     running now (the UTC hour, minutes 0-19, 20-39 or 40-58): only\n"
    "                     QSOs of the log made in that round count, and at minute 59\n"
    "                     none does. To see a warning, play a log with a QSO of the\n"
    "                     running round. May be given more than once.\n"
    "  --summary FILE     also writes the summary and the counts line to FILE, byte for byte\n"
    "  --help             shows this text\n"
    "\n"
    "What the host's arguments get from each record:\n"
    "  CALL -> worked callsign; QSO_DATE, TIME_ON (HHMM or HHMMSS) -> date-time;\n"
    "  FREQ (MHz) -> Hz, rounded to the nearest Hz (0 without FREQ);\n"
    "  MODE, SUBMODE -> CW gives CW; SSB (submode USB, LSB or none) gives SSB; PSK with\n"
    "  submode PSK63 or BPSK63 gives BPSK63; any other comes as its SUBMODE, else its\n"
    "  MODE (USB, PSK63 as ADIF 2 wrote them, RTTY), and the module refuses it;\n"
    "  RST_SENT, RST_RCVD -> reports; STX_STRING (else STX) -> exchange sent;\n"
    "  SRX_STRING (else SRX) -> exchange received; BAND in lower case (without BAND, the\n"
    "  band of FREQ) -> band; DXCC 54, 15, 126 -> country prefix UA, UA9, UA2, another\n"
    "  entity -> none; without DXCC the callsign decides: R or UA to UI before any '/'\n"
    "  is Russia (UA2 for a 2 followed by F or K, UA9 for 8, 9, 0, else UA), anything\n"
    "  else none. Other fields are ignored; texts pass byte for byte (Windows-1251).\n"
    "\n"
    "Exit status: 0 played; 1 wrong options, no own callsign or no folder to work in;\n"
    "2 the log cannot be read or a record lacks a callsign, date, time or band (nothing\n"
    "is played then); 3 Stats.dll cannot be loaded or lacks an export.\n";

// Filled by ParseOptions. An empty folder, dll or summaryFile means its default, ownCallGiven
// tells a --call from the log's own, and checks keeps the --check pairs in command-line order.
struct Options {
    std::string logFile;
    std::string ownCall;
    bool ownCallGiven = false;
    bool report = false;
    bool confirm = false;
    std::string folder;
    std::string dll;
    std::vector<std::pair<std::string, std::string>> checks;
    std::string summaryFile;
};

// Writes raw bytes; main puts stdout in binary mode, so the module's "\r\n" line ends pass
// unchanged.
void Say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Complain(const std::string& text) {
    const std::string line = "stats-player: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Returns false with a message for options that make no sense.
bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // True when count values follow the option: with argc 3, "--check A" at i = 1 fails
        // because 1 + 2 >= 3.
        auto value = [&](int count) {
            if (i + count >= argc) {
                Complain(arg + " needs " + (count == 1 ? "a value" : "two values"));
                return false;
            }
            return true;
        };
        // Help returns at once, so later arguments and a missing log are never looked at.
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            help = true;
            return true;
        } else if (arg == "--call") {
            if (!value(1)) {
                return false;
            }
            options.ownCall = argv[++i];
            options.ownCallGiven = true;
        } else if (arg == "--report") {
            options.report = true;
        } else if (arg == "--confirm") {
            // --confirm implies --report.
            options.report = true;
            options.confirm = true;
        } else if (arg == "--dir" || arg == "--dll" || arg == "--summary") {
            if (!value(1)) {
                return false;
            }
            (arg == "--dir"   ? options.folder
             : arg == "--dll" ? options.dll
                              : options.summaryFile) = argv[++i];
        } else if (arg == "--check") {
            if (!value(2)) {
                return false;
            }
            // Both values are copied before i jumps past them; the loop's ++i then moves on to the
            // next option.
            options.checks.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (arg.size() > 1 && arg[0] == '-') {
            Complain("unknown option " + arg + " (see --help)");
            return false;
        } else if (options.logFile.empty()) {
            options.logFile = arg;
        } else {
            Complain("one log at a time: " + arg);
            return false;
        }
    }
    if (options.logFile.empty()) {
        Complain("no log given (see --help)");
        return false;
    }
    return true;
}

// GetFullPathNameA returns 0 on failure, and the size it needs when MAX_PATH is too small; either
// way the path is kept as given.
std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates the folder and the ones above it that are missing.
bool MakeFolder(const std::string& path) {
    // The search starts at index 3 to pass a drive root: for C:\a\b the loop makes C:\a, and the
    // line after it makes C:\a\b. Failures along the way are ignored, since folders that exist
    // already fail too; only the final IsFolder decides.
    for (std::size_t at = path.find_first_of("\\/", 3); at != std::string::npos;
         at = path.find_first_of("\\/", at + 1)) {
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return IsFolder(path);
}

// Read in binary, so the ADIF bytes reach ReadAdif unchanged; an empty file gives true and no
// bytes.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A folder of the file's name counts as missing, so the report says it was not written.
bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The host's arguments for a QSO of the log.
host::HostQso ForHost(const std::string& ownCall, const PlayedQso& qso) {
    // Every QSO gets the same own callsign; the rest is copied field by field from the mapped
    // record.
    host::HostQso h;
    h.ownCall = ownCall;
    h.workedCall = qso.workedCall;
    h.time = qso.time;
    h.freqHz = qso.freqHz;
    h.mode = qso.mode;
    h.rstSent = qso.rstSent;
    h.rstRcvd = qso.rstRcvd;
    h.exchSent = qso.exchSent;
    h.exchRcvd = qso.exchRcvd;
    h.countryPrefix = qso.countryPrefix;
    h.band = qso.band;
    return h;
}

// A Windows-1251 text for the console: written as UTF-16 to a console
// window, as UTF-8 to a file or a pipe.
void SayCp1251(const std::string& text) {
    // The first call measures the UTF-16 length, and the second fills the buffer.
    const int wideLength =
        MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe. stdout is flushed first, so text buffered by Say
    // comes out before this.
    if (GetConsoleMode(out, &mode)) {
        std::fflush(stdout);
        DWORD written = 0;
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // Not a console: the UTF-16 text is turned into UTF-8 and written as bytes.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    Say(utf8);
}

// Every record is read and mapped before the module is loaded, so a bad log ends the run having
// called nothing. After that come ResetStats0, one AddData0 per QSO, GetResult0 and the checks.
// Only after FreeLibrary does the report on the files written follow.
int Play(const Options& options) {
    std::string bytes;
    if (!ReadWholeFile(options.logFile, bytes)) {
        Complain("cannot read " + options.logFile);
        return kExitBadLog;
    }
    std::vector<PlayedQso> qsos;
    std::string ownCall = options.ownCall;
    // An exception while reading or mapping any record ends the run with kExitBadLog, before
    // anything is played.
    try {
        const AdifLog log = ReadAdif(bytes);
        for (const std::string& note : log.notes) {
            Complain(options.logFile + ": " + note);
        }
        for (const AdifRecord& record : log.records) {
            qsos.push_back(MapQso(record));
        }
        // The log's own callsign is used only when --call was not given; if it is empty, the run
        // exits with kExitUsage.
        if (!options.ownCallGiven) {
            ownCall = OwnCallOf(log);
            if (ownCall.empty()) {
                Complain(options.logFile +
                         ": the log names no STATION_CALLSIGN or OPERATOR; give --call");
                return kExitUsage;
            }
        }
    } catch (const std::exception& error) {
        Complain(options.logFile + ": " + error.what());
        return kExitBadLog;
    }

    // Paths from the command line are taken before the folder changes.
    const std::string dll =
        FullPath(options.dll.empty() ? host::ProgramFolder() + "\\Stats.dll" : options.dll);
    // Made absolute now, because a relative path would otherwise resolve against --dir.
    const std::string summaryFile =
        options.summaryFile.empty() ? std::string() : FullPath(options.summaryFile);
    if (!options.folder.empty()) {
        const std::string folder = FullPath(options.folder);
        // The folder is created when missing; if it still is not a folder or cannot be entered,
        // the run stops with kExitUsage.
        if (!MakeFolder(folder) || !SetCurrentDirectoryA(folder.c_str())) {
            Complain("cannot work in " + folder);
            return kExitUsage;
        }
    }
    // The host keeps its plug-ins and their settings in Plugins.
    CreateDirectoryA("Plugins", nullptr);

    // Loaded after the folder change, from the absolute path taken before it.
    host::StatsLibrary module;
    if (std::string error; !module.Load(dll, error)) {
        Complain(error);
        return kExitNoModule;
    }

    bool confirmed = false;
    if (options.confirm) {
        // Presses OK once the station details dialog shows, while this
        // thread waits in ResetStats0.
        HANDLE resetDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        {
            // The manual-reset event goes to WaitForOwnDialog so the watcher can learn that
            // ResetStats0 has returned; confirmed becomes true only once OK was pressed.
            host::UserThread user([&] {
                if (HWND dialog = host::WaitForOwnDialog(host::kStationDialogCaption, resetDone)) {
                    host::PressDialogButton(dialog, IDOK);
                    confirmed = true;
                }
            });
            module.Reset(1, ownCall);
            // Set before the block ends, while the watcher may still be waiting.
            SetEvent(resetDone);
        }
        CloseHandle(resetDone);
    } else {
        // Plain report mode: the dialog waits inside ResetStats0 for a real user.
        module.Reset(options.report ? 1 : 0, ownCall);
    }
    int stored = 0;
    int refused = 0;
    // An answer of 1 counts as stored, and any other answer as refused.
    for (const PlayedQso& qso : qsos) {
        (module.Add(ForHost(ownCall, qso)) == 1 ? stored : refused) += 1;
    }
    int result = 0;
    // The score itself is not printed; the counts line ends in "\r\n", like the module's own
    // lines.
    std::string summary = module.Result(&result);
    summary +=
        "QSOs stored: " + std::to_string(stored) + ", refused: " + std::to_string(refused) + "\r\n";
    Say(summary);
    if (!summaryFile.empty()) {
        // Written in binary, so the file gets the same bytes as the console; a failed write only
        // complains, and the exit status stays 0.
        std::ofstream out(summaryFile, std::ios::binary);
        out.write(summary.data(), static_cast<std::streamsize>(summary.size()));
        if (!out) {
            Complain("cannot write " + summaryFile);
        }
    }
    for (const auto& [call, mode] : options.checks) {
        // Room for the warning: 50 bytes beside the callsign, NUL included.
        std::string warning;
        const int answer = module.Check(call, mode, warning, call.size() + 256);
        Say("Check " + call + " " + mode + ": " + std::to_string(answer));
        // Only an answer of 4 carries a warning, in Windows-1251; any other answer is printed as
        // no repeat.
        if (answer == 4) {
            Say(", ");
            SayCp1251(warning);
            Say("\r\n");
        } else {
            Say(", no repeat in the running round\r\n");
        }
    }
    // Unloading writes out what the module still holds in its file buffers.
    module.Free();

    // After --dir this is the work folder, so the file names below are relative to it.
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    Say(std::string("Work folder: ") + folder + "\r\n");
    if (options.confirm) {
        Say(confirmed ? "Station details: confirmed with OK\r\n"
                      : "Station details: the dialog did not show\r\n");
    }
    // Both names derive from the own callsign; whether the files exist is looked up only now, with
    // the module unloaded.
    const std::string ubn = UbnFileName(ownCall);
    Say("Refused QSOs: " + (FileExists(ubn) ? ubn : ubn + " (not written)") + "\r\n");
    // A Cabrillo file is reported only in report mode, where GetResult0 writes it.
    if (options.report) {
        const std::string cabrillo = CabrilloFileName(ownCall);
        Say("Cabrillo log: " + (FileExists(cabrillo) ? cabrillo : cabrillo + " (not written)") +
            "\r\n");
    }
    // The status is 0 even when neither file was written, since playing itself succeeded.
    return 0;
}

} // namespace
} // namespace stats::player

int main(int argc, char** argv) {
    // The module's texts go out as bytes, with their own line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    stats::player::Options options;
    bool help = false;
    // ParseOptions has already complained about each option error it returns.
    if (!stats::player::ParseOptions(argc, argv, options, help)) {
        return stats::player::kExitUsage;
    }
    // Help comes before Play, so no log is read and no DLL is loaded.
    if (help) {
        std::fputs(stats::player::kHelp, stdout);
        return 0;
    }
    return stats::player::Play(options);
}
