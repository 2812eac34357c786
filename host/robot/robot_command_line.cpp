/*
 * Turns the program's arguments into one RobotCommand, reporting wrong input in its error field
 * rather than by throwing. SplitValues first splits each --name=VALUE in two.
 * ParseRobotCommandLine then reads the options before the command word (only --store, --help and
 * --version) and hands the rest to that command's parser through an Arguments cursor, which shares
 * the split vector and the command. A --help reached before any error replaces the whole command
 * with a help request for that command; the usage texts at the end are what that help prints.
 */
#include "host/robot/robot_command_line.h"

#include <optional>

namespace stats::robot {
namespace {

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// A lone "-" is not an option, so it is taken as an ordinary argument.
bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// "--name=VALUE" as "--name" "VALUE", as the options before a "--".
std::vector<std::string> SplitValues(const std::vector<std::string>& args) {
    std::vector<std::string> split;
    bool options = true;
    for (const std::string& arg : args) {
        // Splits at the first '=': "--store=a=b" gives "--store" and "a=b", and "--store=" gives
        // an empty value that is later refused as no value.
        const std::size_t equals = arg.find('=');
        // Single-dash arguments are never split, and nothing after "--" is.
        if (options && arg.rfind("--", 0) == 0 && arg.size() > 2 && equals != std::string::npos) {
            split.push_back(arg.substr(0, equals));
            split.push_back(arg.substr(equals + 1));
        } else {
            split.push_back(arg);
        }
        // Updated after the push, so the "--" itself stays in the output for the command parsers
        // to see.
        options = options && arg != "--";
    }
    return split;
}

// The arguments of one command after its word.
class Arguments {
  public:
    // Holds references to the command and the argument vector, so both must outlive it; copies
    // share them, but each copy advances its own position.
    Arguments(RobotCommand& command, const std::vector<std::string>& args, std::size_t at,
              const std::string& name)
        : command_(command), args_(args), at_(at), name_(name) {}

    bool Done() const { return at_ >= args_.size(); }
    const std::string& Next() { return args_[at_++]; }

    // The value after `option`; false, with the error set, when none.
    bool Value(const std::string& option, std::string& value) {
        // An empty argument counts as no value; any other argument, even one starting with '-', is
        // taken as the value.
        if (Done() || args_[at_].empty()) {
            return Fail(option + " needs a value");
        }
        value = args_[at_++];
        return true;
    }

    bool Fail(const std::string& reason) {
        // Example: name "add" and reason "no log file given" give "add: no log file given (see
        // stats-robot add --help)".
        command_.error = name_ + ": " + reason + " (see stats-robot " + name_ + " --help)";
        return false;
    }

  private:
    RobotCommand& command_;
    const std::vector<std::string>& args_;
    std::size_t at_;
    std::string name_;
};

// Plain words, and everything after "--", become log files in order; a --store here overrides one
// given before the command, and the last one wins.
void ParseAdd(RobotCommand& command, Arguments in) {
    bool options = true;
    while (!in.Done()) {
        const std::string& arg = in.Next();
        if (!options || !IsOption(arg)) {
            command.logFiles.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (IsHelp(arg)) {
            // Resetting drops everything parsed so far, including any store path, and leaves kind
            // at kHelp.
            command = RobotCommand{};
            command.helpFor = "add";
            return;
        } else if (arg == "--store") {
            if (!in.Value(arg, command.storePath)) {
                return;
            }
        } else {
            in.Fail("unknown option " + arg);
            return;
        }
    }
    // Checked after the loop, so add given only options is an error.
    if (command.logFiles.empty()) {
        in.Fail("no log file given");
    }
}

// Every argument must be an option: a plain word is an "unexpected argument", and "--" is an
// unknown option here.
void ParseCheck(RobotCommand& command, Arguments in) {
    while (!in.Done()) {
        const std::string& arg = in.Next();
        if (IsHelp(arg)) {
            command = RobotCommand{};
            command.helpFor = "check";
            return;
        }
        if (arg == "--lang") {
            std::string code;
            if (!in.Value(arg, code)) {
                return;
            }
            const std::optional<Lang> lang = LangOfCode(code);
            if (!lang) {
                in.Fail("--lang takes ru or en, not " + code);
                return;
            }
            command.lang = *lang;
            continue;
        }
        if (arg == "--timings") {
            command.timings = true;
            continue;
        }
        // Maps the three options that take a path to their fields; when one is repeated, the last
        // value wins.
        std::string* value = arg == "--store"   ? &command.storePath
                             : arg == "--rules" ? &command.rulesFile
                             : arg == "--out"   ? &command.outDir
                                                : nullptr;
        if (value == nullptr) {
            in.Fail((IsOption(arg) ? "unknown option " : "unexpected argument ") + arg);
            return;
        }
        if (!in.Value(arg, *value)) {
            return;
        }
    }
    // Checked after the loop, so --out may come anywhere among the options.
    if (command.outDir.empty()) {
        in.Fail("--out DIR is needed");
    }
}

// serve's own options all take a value; the store's is taken out of them.
void ParseServe(RobotCommand& command, Arguments in) {
    // Reads the arguments in pairs, option then value, so a value is never taken for --store or
    // --help. Example: "--x --help" keeps --help as a value, and "--x 8080 --store s.db" leaves
    // rest as {"--x", "8080"} with storePath "s.db". An odd last argument is kept alone.
    while (!in.Done()) {
        const std::string& arg = in.Next();
        if (IsHelp(arg)) {
            command = RobotCommand{};
            command.helpFor = "serve";
            return;
        }
        if (arg == "--store") {
            if (!in.Value(arg, command.storePath)) {
                return;
            }
            continue;
        }
        command.rest.push_back(arg);
        if (!in.Done()) {
            command.rest.push_back(in.Next());
        }
    }
}

} // namespace

// Options before the command word belong to the program; the loop stops at the first argument that
// is not an option, which must be the command.
RobotCommand ParseRobotCommandLine(const std::vector<std::string>& original) {
    const std::vector<std::string> args = SplitValues(original);
    RobotCommand command;
    std::size_t at = 0;
    for (; at < args.size() && IsOption(args[at]); ++at) {
        if (IsHelp(args[at])) {
            // A default command is kHelp with an empty helpFor, which asks for the program's
            // usage.
            return command;
        }
        if (args[at] == "--version") {
            command.kind = RobotCommandKind::kVersion;
            return command;
        }
        if (args[at] != "--store") {
            command.error = "unknown option " + args[at] + " (see stats-robot --help)";
            return command;
        }
        if (at + 1 >= args.size() || args[at + 1].empty()) {
            command.error = "--store needs a value";
            return command;
        }
        command.storePath = args[++at];
    }
    if (at == args.size()) {
        command.error = "no command given (see stats-robot --help)";
        return command;
    }
    const std::string& word = args[at++];
    // Starts just after the command word, which also names the command in its error messages.
    Arguments rest(command, args, at, word);
    if (word == "add") {
        command.kind = RobotCommandKind::kAdd;
        ParseAdd(command, rest);
    } else if (word == "check") {
        command.kind = RobotCommandKind::kCheck;
        ParseCheck(command, rest);
    } else if (word == "serve") {
        command.kind = RobotCommandKind::kServe;
        ParseServe(command, rest);
    } else if (word == "simulate") {
        command.kind = RobotCommandKind::kSimulate;
        // Passed on after SplitValues, so the simulator sees "--busted" "0.1" even when
        // "--busted=0.1" was typed.
        command.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
        // A --help anywhere, even in a value's place, turns simulate into a help request.
        for (const std::string& arg : command.rest) {
            if (IsHelp(arg)) {
                command = RobotCommand{};
                command.helpFor = "simulate";
                break;
            }
        }
    } else {
        command.error = "unknown command " + word + " (see stats-robot --help)";
    }
    return command;
}

// The text for kHelp with no helpFor; its options and exit statuses describe the parser above and
// the kExit constants.
std::string RobotUsage() {
    return "Usage: stats-robot [--store FILE] COMMAND [OPTION]... [FILE]...\n"
           "The Velmora contest's log robot: stores the submitted Cabrillo logs, cross-checks\n"
           "them and publishes each station's UBN report and the results.\n"
           "\n"
           "Commands:\n"
           "  add LOG...        stores each log; a station's later log replaces its earlier\n"
           "  check --out DIR   cross-checks the counting logs, writes the outputs into DIR\n"
           "                    and publishes them in the store\n"
           "  simulate ...      makes up a contest's logs and the verdicts its errors must get\n"
           "  serve ...         the upload page, acknowledgements and results on the web\n"
           "\n"
           "Options:\n"
           "  --store FILE      the store (default: velmora.sqlite in the current folder);\n"
           "                    add and serve create it when missing, check wants it there;\n"
           "                    it may also follow the command\n"
           "  -h, --help        shows this text; stats-robot COMMAND --help shows the command's\n"
           "  --version         shows the version\n"
           "Options take their value as --name VALUE or --name=VALUE, anywhere before the\n"
           "files; -- ends them.\n"
           "\n"
           "Progress goes to standard error while it is a terminal.\n"
           "Exit status: 0 done; 1 wrong options; 2 a log or the rules file refused;\n"
           "3 the store missing (check) or failing, or an output that cannot be written;\n"
           "130 or 143 a check stopped by SIGINT or SIGTERM (its earlier outputs kept).\n";
}

// Printed for add --help; whatever follows the --help on that command line is not parsed.
std::string AddUsage() {
    return "Usage: stats-robot [--store FILE] add [--store FILE] LOG...\n"
           "Stores each Cabrillo log (2.0 or 3.0) as received and says, a line a log, what\n"
           "was read: the call, the QSO lines, the claimed and the computed score, and each\n"
           "line that could not be read. A station's later log replaces its earlier one as\n"
           "the log that counts. The store is created when missing (said on standard error).\n"
           "\n"
           "  --store FILE      the store (default: velmora.sqlite)\n"
           "  -h, --help        shows this text\n"
           "\n"
           "Exit status: 0 every log stored; 1 wrong options; 2 a log refused or unreadable\n"
           "(the others are stored); 3 the store failed.\n";
}

// Printed for check --help, which wins only when it is met before any error in check's arguments.
std::string CheckUsage() {
    return "Usage: stats-robot [--store FILE] check [--rules FILE] [--lang ru|en] --out DIR\n"
           "Cross-checks every counting log of the store and writes into DIR ubn.csv,\n"
           "results.csv, clocks.csv, results.html and ubn/<CALL>.txt and .html, then\n"
           "publishes the results in the store for the web. The files are written into a\n"
           "folder of their own inside DIR and put in place at the end, ubn/ whole: a check\n"
           "that fails or is stopped (Ctrl-C) leaves DIR and the store's publication as\n"
           "they were. Nothing else in DIR is touched.\n"
           "\n"
           "  --out DIR         the output folder (created when missing)\n"
           "  --rules FILE      the contest's rules, key = value lines (default: the\n"
           "                    contest's own)\n"
           "  --lang ru|en      the language of the pages and reports (default: ru)\n"
           "  --timings         each stage's wall and CPU time on standard error\n"
           "  --store FILE      the store (default: velmora.sqlite); it must exist\n"
           "  -h, --help        shows this text\n"
           "\n"
           "Exit status: 0 checked and published; 1 wrong options; 2 the rules file refused;\n"
           "3 the store missing or failing, or an output that cannot be written;\n"
           "130 or 143 stopped by SIGINT or SIGTERM.\n";
}

} // namespace stats::robot
