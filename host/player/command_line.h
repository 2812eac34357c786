// The player's command line: its options and the help text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace stats::player {

struct Options {
    std::string logFile;
    std::string ownCall;
    bool ownCallGiven = false;
    bool report = false;
    bool confirm = false;
    std::string folder;
    std::string dll;
    std::vector<std::pair<std::string, std::string>> checks; // call, mode
    std::string summaryFile;
    std::string pageFile; // the contest page; empty: CALL-report.html in the work folder
};

enum class Command { kPlay, kHelp, kWrong };

// The arguments after the program's name. kWrong comes with a message for
// the user in `error`.
Command ParseCommandLine(const std::vector<std::string>& args, Options& options,
                         std::string& error);

// What --help prints.
const char* HelpText();

} // namespace stats::player
