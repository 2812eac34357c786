// stats-robot: the contest's log robot. The commands are in their own files;
// here only the dispatch.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/robot/robot_command_line.h"
#include "host/robot/robot_commands.h"
#include "host/robot/simulate/simulator.h"
#include "host/robot/web/server.h"
#include "stats_version.h"

int main(int argc, char** argv) {
    using namespace stats::robot;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const RobotCommand command = ParseRobotCommandLine(args);
    if (!command.error.empty()) {
        std::cerr << "stats-robot: " << command.error << "\n";
        return kExitUsage;
    }
    switch (command.kind) {
    case RobotCommandKind::kHelp:
        if (command.helpFor == "simulate") {
            return RunSimulateCommand({"--help"});
        }
        if (command.helpFor == "serve") {
            return web::ServeCommand(command.storePath, {"--help"});
        }
        std::cout << (command.helpFor == "add"     ? AddUsage()
                      : command.helpFor == "check" ? CheckUsage()
                                                   : RobotUsage());
        return kExitOk;
    case RobotCommandKind::kVersion:
        std::cout << "stats-robot " STATS_VERSION_TEXT "\n";
        return kExitOk;
    case RobotCommandKind::kAdd:
        return RunAddCommand(command, std::cout, std::cerr);
    case RobotCommandKind::kCheck: {
        const int status = RunCheckCommand(command, std::cout, std::cerr);
        if (status > 128) {
            // Stopped by a signal and cleaned up: ended as the signal ends a
            // program, so that a shell or a script sees why.
            std::cout.flush();
            signal(status - 128, SIG_DFL);
            raise(status - 128);
        }
        return status;
    }
    case RobotCommandKind::kSimulate:
        return RunSimulateCommand(command.rest);
    case RobotCommandKind::kServe:
        return web::ServeCommand(command.storePath, command.rest);
    }
    return kExitUsage;
}
