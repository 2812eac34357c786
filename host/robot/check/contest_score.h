// The contest's score of a set of QSO lines, worked out by the module's own
// log and summary, so the robot scores exactly as the module does.
#pragma once

#include <string>
#include <vector>

#include "host/robot/check/cross_check.h"

namespace stats::robot {

// Why the module's rules refuse the QSO (not a contest mode, no exchange, a
// home-country call that names no region); empty when they take it.
std::string ModuleRefusal(const RobotQso& qso);

// The points the QSO earns by itself, without its region and station bonus
// (1, or 2 on 160m): what a penalty multiplies.
int QsoPoints(const RobotQso& qso);

// The score of the QSOs as the module would give it for a log holding just
// these; refused lines and X-QSO lines add nothing.
long long ContestScore(const std::vector<const RobotQso*>& qsos);
long long ContestScore(const std::vector<RobotQso>& qsos);

} // namespace stats::robot
