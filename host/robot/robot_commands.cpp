#include "host/robot/robot_commands.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/robot/check/rules_file.h"
#include "host/robot/outputs/check_command.h"
#include "host/robot/store/log_store.h"

namespace stats::robot {
namespace {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

std::string AddLine(const std::string& file, const Acknowledgement& ack) {
    if (ack.Refused()) {
        return file + ": refused: " + ack.refusal + "\n";
    }
    // QSO lines without X-QSO lines, as results.csv and the pages count them.
    std::string line = file + ": " + ack.call + " stored, " + std::to_string(ack.qsoLines) +
                       (ack.qsoLines == 1 ? " QSO line" : " QSO lines");
    if (ack.xQsoLines > 0) {
        line += " and " + std::to_string(ack.xQsoLines) +
                (ack.xQsoLines == 1 ? " X-QSO line" : " X-QSO lines");
    }
    line += ", claimed " + (ack.claimed.empty() ? std::string("none") : ack.claimed) +
            ", computed " + std::to_string(ack.computed);
    if (!ack.problems.empty()) {
        line += ", " + std::to_string(ack.problems.size()) +
                (ack.problems.size() == 1 ? " line not read" : " lines not read");
    }
    if (ack.replacedEarlier) {
        line += "; replaces the station's earlier log";
    }
    line += "\n";
    for (const LineProblem& problem : ack.problems) {
        line += "  line " + std::to_string(problem.line) + ": " + problem.reason + "\n";
    }
    return line;
}

} // namespace

int RunAddCommand(const RobotCommand& command, std::ostream& out, std::ostream& err) {
    try {
        LogStore store = LogStore::Open(command.storePath);
        int status = kExitOk;
        for (const std::string& file : command.logFiles) {
            std::string bytes;
            Acknowledgement ack;
            if (!ReadWholeFile(file, bytes)) {
                ack.refusal = "cannot read the file";
            } else {
                ack = store.Add(bytes, file);
            }
            if (ack.Refused()) {
                status = kExitRefused;
            }
            out << AddLine(file, ack) << std::flush;
        }
        return status;
    } catch (const StoreError& e) {
        err << "stats-robot: " << e.what() << "\n";
        return kExitStore;
    }
}

int RunCheckCommand(const RobotCommand& command, std::ostream& out, std::ostream& err) {
    CheckRules rules;
    if (command.rulesFile.empty()) {
        out << "No --rules file: the check uses the default rules.\n";
    } else {
        std::string text;
        if (!ReadWholeFile(command.rulesFile, text)) {
            err << "stats-robot: " << command.rulesFile << ": cannot read the rules file\n";
            return kExitRefused;
        }
        try {
            rules = ParseRules(text);
        } catch (const RulesError& e) {
            err << "stats-robot: " << command.rulesFile << ": " << e.what() << "\n";
            return kExitRefused;
        }
    }
    try {
        LogStore store = LogStore::Open(command.storePath);
        const CheckedContest contest = CheckStore(store, rules);
        WriteAndPublish(contest, store, command.outDir);
        std::size_t lines = 0;
        for (const LogResult& result : contest.results) {
            lines += result.qsos;
        }
        const std::size_t logs = contest.logs.size();
        out << "Checked " << logs << (logs == 1 ? " log, " : " logs, ") << lines
            << (lines == 1 ? " QSO line" : " QSO lines") << "; wrote ubn.csv, results.csv, "
            << "clocks.csv, results.html and ubn/ into " << command.outDir
            << " and published the results in the store.\n";
        return kExitOk;
    } catch (const StoreError& e) {
        err << "stats-robot: " << e.what() << "\n";
        return kExitStore;
    } catch (const std::runtime_error& e) {
        err << "stats-robot: " << e.what() << "\n";
        return kExitStore;
    }
}

} // namespace stats::robot
