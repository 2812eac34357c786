#include "host/robot/check/read_lines.h"

#include <algorithm>

#include "base/text.h"
#include "host/logs/byte_source.h"
#include "host/logs/cabrillo_reader.h"
#include "host/logs/host_mode.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/check/minutes.h"
#include "rules/modes.h"

namespace stats::robot {

ContestMode ContestModeOf(std::string_view hostMode) {
    const ::stats::ContestMode* row = FindContestMode(hostMode);
    if (row == nullptr) {
        return ContestMode::kNone;
    }
    switch (row->group) {
    case ModeGroup::Cw:
        return ContestMode::kCw;
    case ModeGroup::Phone:
        return ContestMode::kPhone;
    case ModeGroup::Psk:
        return ContestMode::kPsk;
    }
    return ContestMode::kNone;
}

RobotQso ToRobotQso(const logs::CabrilloLine& line) {
    const logs::CabrilloQso& in = line.qso;
    RobotQso qso;
    qso.line = static_cast<int>(line.number);
    qso.xQso = line.kind == logs::CabrilloLine::Kind::kXQso;
    qso.call = in.rcvdCall;
    qso.band = in.band;
    qso.modeCode = in.mode;
    // The rules' own text of the mode, so that no line holds a copy; the
    // name as read serves only the refusal below.
    const std::string hostMode = logs::CabrilloHostMode(in.mode);
    const ::stats::ContestMode* contestMode = FindContestMode(hostMode);
    qso.hostMode = contestMode != nullptr ? contestMode->hostName : std::string_view(hostMode);
    qso.mode = ContestModeOf(hostMode);
    qso.freqKhz = in.freqHz / 1000;
    qso.rstSent = in.sentRst;
    qso.exchSent = in.sentExch;
    qso.rstRcvd = in.rcvdRst;
    qso.exchRcvd = in.rcvdExch;
    if (!ReadDateTime(in.date, in.time, qso.minutes)) {
        qso.minutes = kNoTime;
    }
    // Without a call, a band or a time a line cannot be matched; anything
    // else the reader made out is kept, and the module's rules judge it.
    qso.unreadable = true;
    if (!line.problem.empty()) {
        qso.refusal = line.problem;
    } else if (qso.minutes == kNoTime) {
        qso.refusal = "the date and time \"" + in.date + " " + in.time + "\" cannot be read";
    } else if (qso.band.empty()) {
        qso.refusal = "the frequency \"" + in.freq + "\" lies in no band";
    } else if (qso.call.empty()) {
        qso.refusal = "the line has no call";
    } else {
        qso.unreadable = false;
        qso.refusal = ModuleRefusal(qso);
    }
    qso.note = line.note;
    if (contestMode == nullptr) {
        qso.hostMode = std::string_view();
    }
    return qso;
}

SubmittedLog ToSubmittedLog(const logs::CabrilloLog& log) {
    SubmittedLog submitted;
    if (const std::string* call = log.Find("CALLSIGN")) {
        submitted.call = AsciiUpper(*call);
    }
    if (const std::string* category = log.Find("CATEGORY")) {
        submitted.category = *category;
    }
    if (const std::string* claimed = log.Find("CLAIMED-SCORE")) {
        submitted.claimed = *claimed;
    }
    submitted.qsos.reserve(log.qsos.size());
    for (const logs::CabrilloLine& line : log.qsos) {
        submitted.qsos.push_back(ToRobotQso(line));
    }
    return submitted;
}

SubmittedLog ReadLogForCheck(std::string_view utf8Text) {
    // Line by line, keeping none of the lines: the check reads every log of
    // a contest, and only what it needs of each stays.
    logs::MemorySource source(utf8Text);
    logs::CabrilloReader reader(source, logs::TextEncoding::kUtf8);
    SubmittedLog submitted;
    // Room for a QSO a line, the log's QSOs being nearly all of its lines;
    // no more than its text could hold (a QSO line takes 24 characters at
    // the least), so that a text of blank lines reserves nothing to speak of.
    constexpr std::size_t kShortestQsoLine = 24;
    const auto lines = static_cast<std::size_t>(std::count(utf8Text.begin(), utf8Text.end(), '\n'));
    submitted.qsos.reserve(std::min(lines + 1, utf8Text.size() / kShortestQsoLine + 1));
    bool hasCall = false, hasCategory = false, hasClaimed = false;
    auto first = [](bool& seen, std::string& into, const std::string& value) {
        if (!seen) {
            seen = true;
            into = value;
        }
    };
    logs::CabrilloLine line;
    while (reader.Next(line)) {
        switch (line.kind) {
        case logs::CabrilloLine::Kind::kTag:
            if (line.tag == "CALLSIGN") {
                first(hasCall, submitted.call, AsciiUpper(line.value));
            } else if (line.tag == "CATEGORY") {
                first(hasCategory, submitted.category, line.value);
            } else if (line.tag == "CLAIMED-SCORE") {
                first(hasClaimed, submitted.claimed, line.value);
            }
            break;
        case logs::CabrilloLine::Kind::kQso:
        case logs::CabrilloLine::Kind::kXQso:
            submitted.qsos.push_back(ToRobotQso(line));
            break;
        case logs::CabrilloLine::Kind::kUnreadable:
            break;
        }
    }
    // A log of much text besides its QSOs gives back the room it did not use.
    if (submitted.qsos.capacity() > submitted.qsos.size() + submitted.qsos.size() / 8 + 64) {
        submitted.qsos.shrink_to_fit();
    }
    return submitted;
}

} // namespace stats::robot
