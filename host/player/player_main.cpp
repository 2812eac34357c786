// stats-player: plays a log (ADIF or Cabrillo) through Stats.dll as the host
// does, and accounts for every record: not played, accepted, refused with a
// line in the rejected-QSO file or without one, or held already.
#include <string>
#include <vector>

#include "base/file_names.h"
#include "host/library/stats_library.h"
#include "host/player/adif_reader.h"
#include "host/player/command_line.h"
#include "host/player/console.h"
#include "host/player/contest_page.h"
#include "host/player/host_session.h"
#include "host/player/log_input.h"
#include "host/player/play_log.h"
#include "host/player/player_report.h"
#include "host/player/player_run.h"
#include "host/player/work_folder.h"

namespace stats::player {
namespace {

constexpr int kExitUsage = 1;
constexpr int kExitBadLog = 2;
constexpr int kExitNoModule = 3;

std::string Written(const std::string& file) {
    return FileExists(file) ? file : file + " (not written)";
}

int Play(const Options& options) {
    std::string bytes;
    if (!ReadWholeFile(options.logFile, bytes)) {
        Complain("cannot read " + options.logFile);
        return kExitBadLog;
    }
    InputLog log;
    try {
        log = ReadLog(bytes);
    } catch (const AdifError& error) {
        Complain(options.logFile + ": " + error.what());
        return kExitBadLog;
    }
    for (const std::string& note : log.notes) {
        Complain(options.logFile + ": " + note);
    }
    const std::string ownCall = options.ownCallGiven ? options.ownCall : log.ownCall;
    if (ownCall.empty()) {
        Complain(options.logFile + (log.kind == LogKind::kCabrillo
                                        ? ": the log has no CALLSIGN: line; give --call"
                                        : ": the log names no STATION_CALLSIGN or OPERATOR; "
                                          "give --call"));
        return kExitUsage;
    }

    // Paths from the command line are taken before the folder changes.
    const std::string dll =
        FullPath(options.dll.empty() ? host::ProgramFolder() + "\\Stats.dll" : options.dll);
    const std::string summaryFile =
        options.summaryFile.empty() ? std::string() : FullPath(options.summaryFile);
    const std::string pageFile =
        options.pageFile.empty() ? std::string() : FullPath(options.pageFile);
    if (!EnterWorkFolder(options.folder)) {
        Complain("cannot work in " + FullPath(options.folder));
        return kExitUsage;
    }
    HostSession session;
    if (std::string error; !session.Load(dll, error)) {
        Complain(error);
        return kExitNoModule;
    }

    PlayerRun run;
    run.ownCall = ownCall;
    run.logFile = options.logFile;
    run.kind = log.kind;
    run.claimedScore = log.claimedScore;
    const bool confirmed = session.Start(ownCall, options.report, options.confirm);
    run.records = PlayEntries(log, [&](const PlayedQso& qso, std::string& newLines) {
        return session.Add(qso, newLines);
    });
    run.summaryText = session.Result(run.result);
    run.score = SummaryNumber(run.summaryText, "Score");
    run.stored = SummaryNumber(run.summaryText, "Total");

    const std::string summary = run.summaryText + CountsLine(run) + ClaimedScoreLine(run);
    Say(summary);
    if (!summaryFile.empty() && !WriteWholeFile(summaryFile, summary)) {
        Complain("cannot write " + summaryFile);
    }
    for (const auto& [call, mode] : options.checks) {
        std::string warning;
        const int answer = session.Check(call, mode, warning);
        Say("Check " + call + " " + mode + ": " + std::to_string(answer));
        if (answer == 4) {
            Say(", ");
            SayCp1251(warning);
            Say("\r\n");
        } else {
            Say(", no repeat in the running round\r\n");
        }
    }
    // Unloading writes out what the module still holds in its file buffers.
    session.End();

    const std::string report = ReportFileName(ownCall);
    if (!WriteWholeFile(report, ReportText(run))) {
        Complain("cannot write " + report);
    }
    const std::string page = pageFile.empty() ? PageFileName(ownCall) : pageFile;
    if (!WriteWholeFile(page, RenderContestPage(run))) {
        Complain("cannot write " + page);
    }
    Say("Work folder: " + CurrentFolder() + "\r\n");
    if (options.confirm) {
        Say(confirmed ? "Station details: confirmed with OK\r\n"
                      : "Station details: the dialog did not show\r\n");
    }
    Say("Refused QSOs: " + Written(UbnFileName(ownCall)) + "\r\n");
    if (options.report) {
        Say("Cabrillo log: " + Written(CabrilloFileName(ownCall)) + "\r\n");
    }
    Say(ReportMention(run));
    Say("Contest page: " + page + "\r\n");
    return 0;
}

} // namespace
} // namespace stats::player

int main(int argc, char** argv) {
    using namespace stats::player;
    PrepareConsole();
    Options options;
    std::string error;
    switch (ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case Command::kHelp:
        Say(HelpText());
        return 0;
    case Command::kWrong:
        Complain(error);
        return kExitUsage;
    case Command::kPlay:
        break;
    }
    return Play(options);
}
