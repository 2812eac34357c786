// The contest's score of a set of QSO lines, worked out by the module's own
// log and summary, so the robot scores exactly as the module does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
// these; refused lines and X-QSO lines add nothing. It replays the lines
// through the module's own log: the judge the check's sums are held to.
long long ContestScore(const std::vector<const RobotQso*>& qsos);
long long ContestScore(const std::vector<RobotQso>& qsos);

// What a line brings to a score, worked out once from the rules' home (its
// band's points, its region), so that a log's score is a sum.
struct LineScore {
    bool stored = false; // the module would store it: a contest mode, both exchanges, a region
    int points = 0;      // its band's points for the QSO itself
    // The region as the module stores it, numbered by its place among the
    // module's codes (RegionCodes); kNoRegion outside the home country.
    static constexpr int kNoRegion = -1;
    int region = kNoRegion;
};

LineScore LineScoreOf(const RobotQso& qso);

// The part of LineScoreOf that follows from the worked call alone: whether
// the module takes its region (none needed outside the home country), and
// the region. The check works it out once a call.
struct CallScore {
    bool stored = false;
    int region = LineScore::kNoRegion;
};
CallScore CallScoreOf(std::string_view call);
// LineScoreOf, the call's part given (CallScoreOf of qso.call).
LineScore LineScoreOf(const RobotQso& qso, const CallScore& call);

// ContestScore of the lines `credited` (indices into `qsos`, `scores`
// parallel to `qsos`), as sums: each record once (an identical record
// counts once), its band's points for each, and on each band every
// distinct region and every distinct station and mode their points.
long long SummedScore(const std::vector<RobotQso>& qsos, const std::vector<LineScore>& scores,
                      const std::vector<std::uint32_t>& credited);
// The same over every line: ContestScore(qsos), summed.
long long SummedScore(const std::vector<RobotQso>& qsos);

} // namespace stats::robot
