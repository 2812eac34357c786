// The robot's command line:
//   stats-robot [--store FILE] add [--store FILE] LOG...
//   stats-robot [--store FILE] check [--store FILE] [--rules FILE] [--lang ru|en] --out DIR
//   stats-robot simulate OPTIONS...            (the simulator's own options)
//   stats-robot [--store FILE] serve OPTIONS... (the server's own options)
//   stats-robot [COMMAND] --help | -h, stats-robot --version
// Options may stand anywhere before the files, as --name VALUE or
// --name=VALUE; "--" ends them.
#pragma once

#include <string>
#include <vector>

#include "host/robot/outputs/messages.h"

namespace stats::robot {

// Exit statuses. A check stopped by SIGINT or SIGTERM ends as the signal
// ends a program (the shell's 130 or 143), its earlier outputs kept.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;   // wrong options
constexpr int kExitRefused = 2; // a log or the rules file refused, with the reason
constexpr int kExitStore = 3;   // the store missing or failing, or an output could not be written

enum class RobotCommandKind { kHelp, kVersion, kAdd, kCheck, kSimulate, kServe };

struct RobotCommand {
    RobotCommandKind kind = RobotCommandKind::kHelp;
    std::string helpFor;                      // kHelp: "add", "check", ...; empty: the program's
    std::string storePath = "velmora.sqlite"; // in the current folder
    std::vector<std::string> logFiles;        // add
    std::string rulesFile;                    // check; empty: the defaults
    std::string outDir;                       // check
    Lang lang = Lang::kRu;                    // check --lang: the pages' and reports' language
    bool timings = false;                     // check --timings: each stage's time on stderr
    std::vector<std::string> rest;            // simulate, serve: their own arguments
    std::string error;                        // why the arguments are wrong; empty when right
};

RobotCommand ParseRobotCommandLine(const std::vector<std::string>& args);

// The program's --help, and add's and check's (simulate and serve have
// their own).
std::string RobotUsage();
std::string AddUsage();
std::string CheckUsage();

} // namespace stats::robot
