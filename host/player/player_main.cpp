// stats-player: plays a log (ADIF or Cabrillo) through Stats.dll as the host
// does, and accounts for every record: not played, accepted, refused with a
// line in the rejected-QSO file or without one, or held already.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "host/library/stats_library.h"
#include "host/logs/log_input.h"
#include "host/player/command_line.h"
#include "host/player/console.h"
#include "host/player/contest_page.h"
#include "host/player/exit_codes.h"
#include "host/player/host_session.h"
#include "host/player/own_call.h"
#include "host/player/play_log.h"
#include "host/player/player_report.h"
#include "host/player/player_run.h"
#include "host/player/refusal_groups.h"
#include "host/player/report_file.h"
#include "host/player/work_folder.h"

namespace stats::player {
namespace {

// The files a run names, announced once each is known to be written.
class Outputs {
  public:
    // Says "LABEL: NAME" when the file is there; else complains.
    void Announce(const std::string& label, const std::string& file) {
        if (FileExists(file)) {
            Say(label + ": " + file + "\r\n");
        } else {
            Missing(file);
        }
    }
    void Missing(const std::string& file) {
        Complain("cannot write " + UserPath(file));
        allWritten_ = false;
    }
    bool AllWritten() const { return allWritten_; }

  private:
    bool allWritten_ = true;
};

// "LOG: what is wrong", the log named once.
void ComplainOfLog(const std::string& logFile, const std::string& message) {
    const bool named = message.compare(0, logFile.size() + 1, logFile + ":") == 0;
    Complain(named ? message : logFile + ": " + message);
}

int Play(const Options& options) {
    std::unique_ptr<logs::LogReader> reader;
    try {
        reader = logs::LogReader::Open(options.logFile);
    } catch (const logs::LogError& error) {
        ComplainOfLog(options.logFile, error.what());
        return kExitBadLog;
    }
    const LogHeader& header = reader->Header();
    std::string ownCall = options.ownCallGiven ? options.ownCall : header.ownCall;
    if (ownCall.empty() && !options.ownCallGiven) {
        Complain(options.logFile + (header.kind == LogKind::kCabrillo
                                        ? ": the log has no CALLSIGN: line; give --call"
                                        : ": the log names no STATION_CALLSIGN, OPERATOR or "
                                          "MY_CALL; give --call"));
        return kExitUsage;
    }
    // The call names the files, so only a callsign will do.
    if (std::string problem; !NormalizeOwnCall(ownCall, problem)) {
        Complain(problem + (options.ownCallGiven ? "" : " (from the log; give --call)"));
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
        Complain("cannot work in " + UserPath(FullPath(options.folder)));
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
    run.kind = header.kind;
    run.claimedScore = header.claimedScore;
    const bool confirmed = session.Start(ownCall, options.report, options.confirm);
    // Each record is tallied and its report line written as it is played;
    // none is kept but the few the page lists.
    const std::string report = ReportFileName(ownCall);
    ReportFile reportFile(report);
    {
        LogPlayer player([&](const PlayedQso& qso, std::string& newLines) {
            return session.Add(qso, newLines);
        });
        LogEntry entry;
        RecordAccount record;
        try {
            while (reader->Next(entry)) {
                const bool more = player.Play(entry, record);
                run.tally.Add(record);
                reportFile.Add(record);
                if (!more) {
                    run.stoppedAt = record.number;
                    break;
                }
            }
        } catch (const logs::LogError& error) {
            Complain(options.logFile + ": " + error.what());
            return kExitBadLog;
        } catch (const std::bad_alloc&) {
            // The account of the records before this one stands; what the
            // player learned while playing goes now, so that the summary,
            // the report and the page can still be made.
            run.stoppedAt = static_cast<std::size_t>(run.tally.Counts().records) + 1;
            run.playerOutOfMemory = true;
        }
        run.played = player.Played();
    }
    run.tally.EndOfLog();
    for (const std::string& note : reader->Notes()) {
        Complain(options.logFile + ": " + note);
    }
    reader.reset();
    run.summaryText = session.Result(run.result);
    run.score = SummaryNumber(run.summaryText, "Score");
    run.stored = SummaryNumber(run.summaryText, "Total");

    Outputs outputs;
    const std::string summary = run.summaryText + CountsLine(run) + ClaimedScoreLine(run);
    Say(summary);
    if (!summaryFile.empty() && !WriteWholeFile(summaryFile, summary)) {
        outputs.Missing(summaryFile);
    }
    Say(ModesLine(run));
    Say(ReplacedCharsLine(run));
    Say(RefusalLines(run.tally.Refusals().Groups()));
    if (const std::string note = run.tally.Span().Note(); !note.empty()) {
        Say(note + "\r\n");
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

    const bool reportWritten = reportFile.Finish(ReportHead(run));
    const std::string page = pageFile.empty() ? PageFileName(ownCall) : pageFile;
    const bool pageWritten = WriteWholeFile(page, RenderContestPage(run));
    Say("Work folder: " + UserPath(CurrentFolder()) + "\r\n");
    if (options.confirm) {
        Say(confirmed ? "Station details: confirmed with OK\r\n"
                      : "Station details: the dialog did not show\r\n");
    }
    outputs.Announce("Refused QSOs", UbnFileName(ownCall));
    if (options.report) {
        outputs.Announce("Cabrillo log", CabrilloFileName(ownCall));
    }
    if (reportWritten) {
        Say(ReportMention(run));
    } else {
        outputs.Missing(report);
    }
    if (pageWritten) {
        Say("Contest page: " + (pageFile.empty() ? page : UserPath(page)) + "\r\n");
    } else {
        outputs.Missing(page);
    }
    if (run.playerOutOfMemory) {
        Complain("the player ran out of memory at record " + std::to_string(run.stoppedAt) +
                 ", after " + Thousands(static_cast<long long>(run.played)) +
                 " QSOs; the account covers the records before it");
        return kExitOutOfMemory;
    }
    if (run.stoppedAt != 0) {
        const bool ubnWritten = FileExists(UbnFileName(ownCall));
        Complain("the module stopped taking QSOs at record " + std::to_string(run.stoppedAt) +
                 ", after " + Thousands(static_cast<long long>(run.played) - 1) + " QSOs: " +
                 (ubnWritten ? "it ran out of memory" : "it cannot write its rejected-QSO file") +
                 "; the account covers the records up to it");
        return ubnWritten ? kExitOutOfMemory : kExitCannotWrite;
    }
    return outputs.AllWritten() ? kExitPlayed : kExitCannotWrite;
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
        return kExitPlayed;
    case Command::kWrong:
        Complain(error);
        return kExitUsage;
    case Command::kPlay:
        break;
    }
    try {
        return Play(options);
    } catch (const std::bad_alloc&) {
        Complain("the player ran out of memory");
        return kExitOutOfMemory;
    }
}
