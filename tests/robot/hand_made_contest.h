// A small hand-made contest for the check's tests: QSO lines at will, each
// log's lines numbered from 1.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/robot/check/check_types.h"

namespace stats::robot {

// A small hand-made contest: one QSO line each, at will.
inline RobotQso Qso(const std::string& call, std::int64_t minutes, const std::string& sent,
                    const std::string& rcvd, const std::string& band = "40m") {
    RobotQso qso;
    qso.line = 1;
    qso.call = call;
    qso.band = band;
    qso.SetHostMode("CW");
    qso.modeCode = "CW";
    qso.mode = ContestMode::kCw;
    qso.freqKhz = band == "160m" ? 1830 : 7010;
    qso.minutes = minutes;
    qso.exchSent = sent;
    qso.exchRcvd = rcvd;
    return qso;
}

inline SubmittedLog Log(const std::string& call, std::vector<RobotQso> qsos) {
    SubmittedLog log;
    log.call = call;
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        qsos[i].line = static_cast<int>(i) + 1;
    }
    log.qsos = std::move(qsos);
    return log;
}

constexpr std::int64_t kNoon = 29160000 + 12 * 60; // 2025-06-11 12:00 UTC

} // namespace stats::robot
