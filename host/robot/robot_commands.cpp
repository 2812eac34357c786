/*
 * Runs the add and check commands against the log store and turns each outcome into an exit
 * status. add opens or creates the store, reads each file whole, stores it and prints one
 * acknowledgement block per log; an unreadable file becomes a refusal, so the remaining files are
 * still stored. check reads the rules, opens the existing store, turns on progress or stage
 * timings, checks the whole store, then writes and publishes the outputs, mapping each exception
 * to a status. After a successful check, the checked contest is left allocated until the process
 * exits.
 */
#include "host/robot/robot_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "host/robot/check/rules_file.h"
#include "host/robot/check/stage_timer.h"
#include "host/robot/outputs/check_command.h"
#include "host/robot/outputs/output_folder.h"
#include "host/robot/outputs/progress.h"
#include "host/robot/store/log_store.h"

namespace stats::robot {
namespace {

// The file's bytes, or the reason it cannot be read (strerror's).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat file {};
    // Opening a directory read-only succeeds, so it is refused here with EISDIR's text; a failing
    // fstat is let through to read.
    if (::fstat(fd, &file) == 0 && S_ISDIR(file.st_mode)) {
        ::close(fd);
        reason = std::strerror(EISDIR);
        return false;
    }
    // On failure, bytes may hold part of the file; only a true return makes them the whole file.
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// "1 log", "2 logs".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Example of a stored log: "a.log: CALL stored, 120 QSO lines, claimed 340, computed 338, 2 lines
// not read". The category note, any contest warning and the grouped unreadable lines follow, each
// indented two spaces.
std::string AddLine(const std::string& file, const Acknowledgement& ack) {
    if (ack.Refused()) {
        return file + ": refused: " + ack.refusal + "\n";
    }
    // QSO lines without X-QSO lines, as results.csv and the pages count them.
    std::string line =
        file + ": " + ack.call + " stored, " + Count(ack.qsoLines, "QSO line", "QSO lines");
    if (ack.xQsoLines > 0) {
        line += " and " + Count(ack.xQsoLines, "X-QSO line", "X-QSO lines");
    }
    line += ", claimed " + (ack.claimed.empty() ? std::string("none") : ack.claimed) +
            ", computed " + std::to_string(ack.computed);
    if (!ack.problems.empty()) {
        line += ", " + Count(ack.problems.size(), "line not read", "lines not read");
    }
    if (ack.replacedEarlier) {
        line += "; replaces the station's earlier log";
    }
    line += "\n  " + CategoryNote(ack) + "\n";
    if (const std::string warning = ContestWarning(ack); !warning.empty()) {
        line += "  " + warning + "\n";
    }
    // A reason once, with every line it concerns.
    for (const ProblemGroup& group : GroupProblems(ack.problems)) {
        line += std::string(group.lines.size() == 1 ? "  line " : "  lines ") +
                LineNumbers(group.lines) + ": " + group.reason + "\n";
    }
    return line;
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer (detected by GCC's macro or Clang's feature test), the checked contest is
// freed normally, so the leak check sees it released.
#define STATS_ROBOT_FREE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define STATS_ROBOT_FREE_AT_EXIT 1
#endif
#endif

// A checked contest is millions of small allocations, a fifth of a second
// to free at two million lines: the check command, which ends right after
// it, leaves them to the system (held, so that nothing is lost), except
// under the sanitizers, whose leak check is to see everything freed.
void LeaveToTheExit([[maybe_unused]] std::unique_ptr<CheckedContest> contest) {
#ifndef STATS_ROBOT_FREE_AT_EXIT
    // Never deleted: this pointer keeps each contest reachable until the process ends. Without
    // this branch, the parameter is destroyed on return and the contest is freed.
    static auto* const held = new std::vector<std::unique_ptr<CheckedContest>>();
    held->push_back(std::move(contest));
#endif
}

// "7 OK, 1 BUSTED, 1 NIL": each verdict given, in the verdicts' order.
std::string VerdictCounts(const CheckedContest& contest) {
    std::size_t counts[kVerdictCount] = {};
    for (const LogResult& result : contest.results) {
        for (const QsoVerdict& verdict : result.verdicts) {
            // Indexed by the verdict's enum value, which must be below kVerdictCount.
            ++counts[static_cast<std::size_t>(verdict.verdict)];
        }
    }
    std::string text;
    for (std::size_t v = 0; v < kVerdictCount; ++v) {
        if (counts[v] != 0) {
            text += (text.empty() ? "" : ", ") + std::to_string(counts[v]) + " " +
                    VerdictName(static_cast<Verdict>(v));
        }
    }
    return text;
}

} // namespace

int RunAddCommand(const RobotCommand& command, std::ostream& out, std::ostream& err) {
    // The lines on standard output tell the progress when it is the terminal.
    ShowProgress(::isatty(2) != 0 && ::isatty(1) == 0);
    try {
        bool created = false;
        // A StoreError here or from any Add ends the loop; logs already stored stay stored, and
        // the status is kExitStore.
        LogStore store = LogStore::Open(command.storePath, &created);
        if (created) {
            err << "stats-robot: created the store " << command.storePath << "\n";
        }
        int status = kExitOk;
        std::size_t done = 0;
        for (const std::string& file : command.logFiles) {
            std::string bytes, reason;
            Acknowledgement ack;
            // A file that cannot be read becomes a refusal like a rejected log, so the loop goes
            // on and the status becomes kExitRefused.
            if (!ReadWholeFile(file, bytes, reason)) {
                ack.refusal = "cannot read the file: " + reason;
            } else {
                ack = store.Add(bytes, file);
            }
            if (ack.Refused()) {
                status = kExitRefused;
            }
            // Flushed for each log, so its line shows as soon as the log is stored, before the
            // progress line is redrawn.
            out << AddLine(file, ack) << std::flush;
            Progress("logs read", ++done, command.logFiles.size());
        }
        // The line is erased here and in the handler below, so the shell prompt or the error
        // message never lands on the progress line.
        ClearProgress();
        return status;
    } catch (const StoreError& e) {
        ClearProgress();
        err << "stats-robot: " << e.what() << "\n";
        return kExitStore;
    }
}

int RunCheckCommand(const RobotCommand& command, std::ostream& out, std::ostream& err) {
    // Timed from here, so the reported seconds include reading the rules and opening the store.
    const auto start = std::chrono::steady_clock::now();
    CheckRules rules;
    if (command.rulesFile.empty()) {
        out << "No --rules file: the check uses the default rules.\n";
    } else {
        std::string text, reason;
        if (!ReadWholeFile(command.rulesFile, text, reason)) {
            err << "stats-robot: " << command.rulesFile
                << ": cannot read the rules file: " << reason << "\n";
            // Problems with the rules file end the check before the store is opened, with
            // kExitRefused.
            return kExitRefused;
        }
        try {
            rules = ParseRules(text);
        } catch (const RulesError& e) {
            err << "stats-robot: " << command.rulesFile << ": " << e.what() << "\n";
            return kExitRefused;
        }
    }
    std::optional<LogStore> store;
    try {
        store = LogStore::OpenExisting(command.storePath);
    } catch (const StoreError& e) {
        err << "stats-robot: " << e.what() << "\n";
        return kExitStore;
    }
    // With --timings the stage times go to standard error, so the progress line is kept off and
    // the two never share the terminal line.
    ShowProgress(::isatty(2) != 0 && !command.timings);
    ShowStageTimings(command.timings);
    // Called only once the rules and the store are ready, so the earlier failures return their own
    // statuses.
    StopAtSafePointsOnSignals();
    const std::string kept = "; " + command.outDir + " and the published results are as they were";
    try {
        // Held on the heap so that LeaveToTheExit can take it over after the summary.
        auto checked = std::make_unique<CheckedContest>(CheckStore(*store, rules));
        const CheckedContest& contest = *checked;
        WriteAndPublish(contest, *store, command.outDir, command.lang);
        ClearProgress();
        std::size_t lines = 0;
        for (const LogResult& result : contest.results) {
            lines += result.qsos;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char took[32];
        std::snprintf(took, sizeof took, "%.1f s", seconds);
        out << "Checked " << Count(contest.logs.size(), "log", "logs") << ", "
            << Count(lines, "QSO line", "QSO lines") << " (" << VerdictCounts(contest) << ") in "
            << took << "; wrote ubn.csv, results.csv, clocks.csv, results.html and ubn/ into "
            << command.outDir << " and published the results in the store.\n";
        LeaveToTheExit(std::move(checked));
        return kExitOk;
    } catch (const WorkInterrupted& e) {
        ClearProgress();
        err << "stats-robot: check " << e.what() << kept << "\n";
        return 128 + e.Signal();
    } catch (const std::exception& e) {
        // StoreError, and std::runtime_error naming an output that failed.
        ClearProgress();
        // The kept text tells the user that the output folder and the published results were left
        // as they were.
        err << "stats-robot: check failed: " << e.what() << kept << "\n";
        return kExitStore;
    }
}

} // namespace stats::robot
