#include "host/robot/robot_command_line.h"

namespace stats::robot {

RobotCommand ParseRobotCommandLine(const std::vector<std::string>& args) {
    RobotCommand command;
    std::size_t at = 0;
    auto valueOf = [&](const std::string& option, std::string& value) {
        if (at + 1 >= args.size()) {
            command.error = option + " needs a value";
            return false;
        }
        value = args[++at];
        return true;
    };
    for (; at < args.size() && args[at].rfind("--", 0) == 0; ++at) {
        if (args[at] == "--help") {
            return command;
        }
        if (args[at] != "--store") {
            command.error = "unknown option " + args[at];
            return command;
        }
        if (!valueOf("--store", command.storePath)) {
            return command;
        }
    }
    if (at == args.size()) {
        command.error = "no command given";
        return command;
    }
    const std::string& word = args[at++];
    if (word == "simulate" || word == "serve") {
        command.kind = word == "simulate" ? RobotCommandKind::kSimulate : RobotCommandKind::kServe;
        command.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
        return command;
    }
    if (word == "add") {
        command.kind = RobotCommandKind::kAdd;
        command.logFiles.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
        if (command.logFiles.empty()) {
            command.error = "add needs at least one log file";
        }
        return command;
    }
    if (word != "check") {
        command.error = "unknown command " + word;
        return command;
    }
    command.kind = RobotCommandKind::kCheck;
    for (; at < args.size(); ++at) {
        if (args[at] == "--rules") {
            if (!valueOf("--rules", command.rulesFile)) {
                return command;
            }
        } else if (args[at] == "--out") {
            if (!valueOf("--out", command.outDir)) {
                return command;
            }
        } else {
            command.error = "check takes --rules FILE and --out DIR, not " + args[at];
            return command;
        }
    }
    if (command.outDir.empty()) {
        command.error = "check needs --out DIR";
    }
    return command;
}

std::string RobotUsage() {
    return "usage:\n"
           "  stats-robot [--store FILE] add LOG...\n"
           "      stores each Cabrillo log; a station's later log replaces its earlier one\n"
           "  stats-robot [--store FILE] check [--rules FILE] --out DIR\n"
           "      cross-checks the counting logs; writes ubn.csv, results.csv, clocks.csv,\n"
           "      ubn/<CALL>.txt and results.html into DIR and publishes them in the store\n"
           "  stats-robot simulate --stations N --qsos M --seed S --out DIR [rates]\n"
           "      makes up a contest's logs and the verdicts its errors must get\n"
           "  stats-robot [--store FILE] serve [--listen ADDRESS:PORT] [--admin-token-file FILE]\n"
           "      the upload page, the acknowledgements and the published results on the web\n"
           "The store is velmora.sqlite in the current folder unless --store names another.\n"
           "Exit status: 0 done, 1 wrong options, 2 a log or the rules file refused,\n"
           "3 the store or an output file failed.\n";
}

} // namespace stats::robot
