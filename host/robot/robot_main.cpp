// stats-robot: the contest's log robot. The commands are in their own files;
// here only the dispatch.
#include <iostream>
#include <string>
#include <vector>

#include "host/robot/robot_command_line.h"
#include "host/robot/robot_commands.h"
#include "host/robot/simulate/simulator.h"
#include "host/robot/web/server.h"

int main(int argc, char** argv) {
    using namespace stats::robot;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const RobotCommand command = ParseRobotCommandLine(args);
    if (!command.error.empty()) {
        std::cerr << "stats-robot: " << command.error << "\n" << RobotUsage();
        return kExitUsage;
    }
    switch (command.kind) {
    case RobotCommandKind::kHelp:
        std::cout << RobotUsage();
        return kExitOk;
    case RobotCommandKind::kAdd:
        return RunAddCommand(command, std::cout, std::cerr);
    case RobotCommandKind::kCheck:
        return RunCheckCommand(command, std::cout, std::cerr);
    case RobotCommandKind::kSimulate:
        return RunSimulateCommand(command.rest);
    case RobotCommandKind::kServe:
        return web::ServeCommand(command.storePath, command.rest);
    }
    return kExitUsage;
}
