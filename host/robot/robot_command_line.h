// The robot's command line:
//   stats-robot [--store FILE] add LOG...
//   stats-robot [--store FILE] check [--rules FILE] --out DIR
//   stats-robot simulate OPTIONS...            (the simulator's own options)
//   stats-robot [--store FILE] serve OPTIONS... (the server's own options)
#pragma once

#include <string>
#include <vector>

namespace stats::robot {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;   // wrong options
constexpr int kExitRefused = 2; // a log or the rules file refused, with the reason
constexpr int kExitStore = 3;   // the store failed, or an output could not be written

enum class RobotCommandKind { kHelp, kAdd, kCheck, kSimulate, kServe };

struct RobotCommand {
    RobotCommandKind kind = RobotCommandKind::kHelp;
    std::string storePath = "velmora.sqlite"; // in the current folder
    std::vector<std::string> logFiles;        // add
    std::string rulesFile;                    // check; empty: the defaults
    std::string outDir;                       // check
    std::vector<std::string> rest;            // simulate, serve: their own arguments
    std::string error;                        // why the arguments are wrong; empty when right
};

RobotCommand ParseRobotCommandLine(const std::vector<std::string>& args);

std::string RobotUsage();

} // namespace stats::robot
