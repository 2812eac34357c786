// The robot's commands over the store, writing what they did to a stream so
// that the tests read it as the user does.
#pragma once

#include <ostream>

#include "host/robot/robot_command_line.h"

namespace stats::robot {

// add: one line per log, then its unreadable lines; the exit status.
int RunAddCommand(const RobotCommand& command, std::ostream& out, std::ostream& err);

// check: the outputs into --out, and the publication into the store.
int RunCheckCommand(const RobotCommand& command, std::ostream& out, std::ostream& err);

} // namespace stats::robot
