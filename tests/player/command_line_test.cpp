/*
 * Checks ParseCommandLine against a table of argument lists. Each case names the Command expected
 * and one result string: for kPlay it is the options as Render prints them, for kWrong it is the
 * error text, and for kHelp nothing is compared.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/player/command_line.h"

namespace stats::player {
namespace {

// Options as one line, to compare whole.
std::string Render(const Options& o) {
    // The parts always come in this fixed order, so each expected string in the table must follow
    // it. Unset optional parts print nothing, so a bare log gives just "log=log.adi".
    std::string text = "log=" + o.logFile;
    // The flag, not the text, decides whether the call is printed, so "--call ''" renders "call="
    // while a run without --call renders nothing.
    if (o.ownCallGiven) {
        text += " call=" + o.ownCall;
    }
    text += o.report ? " report" : "";
    text += o.confirm ? " confirm" : "";
    text += o.folder.empty() ? "" : " dir=" + o.folder;
    text += o.dll.empty() ? "" : " dll=" + o.dll;
    // Checks are printed in the order given, and the table expects R3ABC and r3abc to stay as two
    // entries rather than merge.
    for (const auto& [call, mode] : o.checks) {
        text += " check=" + call + "/" + mode;
    }
    text += o.summaryFile.empty() ? "" : " summary=" + o.summaryFile;
    return text;
}

TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::string result; // the options, or the error
    };
    // The table also expects --confirm alone to turn on report, "-" to be taken as a log name, and
    // -h to win even after a log.
    const Case cases[] = {
        {{"log.adi"}, Command::kPlay, "log=log.adi"},
        {{"--call", "UA3AAA/P", "log.cbr"}, Command::kPlay, "log=log.cbr call=UA3AAA/P"},
        {{"--call", "", "log.adi"}, Command::kPlay, "log=log.adi call="},
        {{"log.adi", "--report"}, Command::kPlay, "log=log.adi report"},
        {{"--confirm", "log.adi"}, Command::kPlay, "log=log.adi report confirm"},
        {{"--dir", "Z:\\w", "--dll", "S.dll", "--summary", "s.txt", "log.adi"},
         Command::kPlay,
         "log=log.adi dir=Z:\\w dll=S.dll summary=s.txt"},
        {{"--check", "R3ABC", "CW", "--check", "r3abc", "SSB", "log.adi"},
         Command::kPlay,
         "log=log.adi check=R3ABC/CW check=r3abc/SSB"},
        {{"--help"}, Command::kHelp, ""},
        {{"log.adi", "-h"}, Command::kHelp, ""},
        {{"/?"}, Command::kHelp, ""},
        {{}, Command::kWrong, "no log given (see --help)"},
        {{"--report"}, Command::kWrong, "no log given (see --help)"},
        {{"a.adi", "b.adi"}, Command::kWrong, "one log at a time: b.adi"},
        {{"--frobnicate", "a.adi"}, Command::kWrong, "unknown option --frobnicate (see --help)"},
        {{"a.adi", "--call"}, Command::kWrong, "--call needs a value"},
        {{"a.adi", "--check", "R3ABC"}, Command::kWrong, "--check needs two values"},
        {{"a.adi", "--summary"}, Command::kWrong, "--summary needs a value"},
        {{"-"}, Command::kPlay, "log=-"},
    };
    // Fresh Options and error for each case, so nothing a previous case set can satisfy a later
    // expectation.
    for (const Case& c : cases) {
        Options options;
        std::string error;
        const Command command = ParseCommandLine(c.args, options, error);
        // The joined arguments label each failure, so a failing expectation shows which case
        // broke.
        std::string label;
        for (const std::string& arg : c.args) {
            label += arg + " ";
        }
        EXPECT_EQ(command, c.command) << label;
        if (command == Command::kPlay) {
            EXPECT_EQ(Render(options), c.result) << label;
        } else if (command == Command::kWrong) {
            EXPECT_EQ(error, c.result) << label;
        }
    }
}

} // namespace
} // namespace stats::player
