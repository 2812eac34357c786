/*
 * Turns the committee's rules text into CheckRules and back. ParseRules walks the text line by
 * line, cuts comments and blanks, splits each line at its first '=' and hands the value to a
 * reader for that key's kind (count, yes/no, time). Every bad line throws RulesError naming the
 * line. Keys left out keep CheckRules' defaults, and a key given twice takes its last value.
 * RulesText writes each key in the same spelling ParseRules reads.
 */
#include "host/robot/check/rules_file.h"

#include <cstdlib>

#include "base/text.h"

namespace stats::robot {
namespace {

std::string LineError(std::size_t line, const std::string& what) {
    return "rules file, line " + std::to_string(line) + ": " + what;
}

// Only one to six digits pass, so atoi never sees a sign, blank or overflow: "999999" is the
// largest, and "-5", "+5" and "" all throw.
int ReadCount(std::string_view value, std::size_t line, std::string_view key) {
    if (value.empty() || value.size() > 6 ||
        value.find_first_not_of("0123456789") != std::string_view::npos) {
        throw RulesError(LineError(line, std::string(key) + " needs a whole number, not \"" +
                                             std::string(value) + "\""));
    }
    return std::atoi(std::string(value).c_str());
}

// Case matters: "Yes" or "1" throws.
bool ReadYesNo(std::string_view value, std::size_t line, std::string_view key) {
    if (value == "yes") {
        return true;
    }
    if (value == "no") {
        return false;
    }
    throw RulesError(
        LineError(line, std::string(key) + " needs yes or no, not \"" + std::string(value) + "\""));
}

// Whatever ReadMinutes refuses throws; its minutes come back unchanged.
std::int64_t ReadTime(std::string_view value, std::size_t line, std::string_view key) {
    std::int64_t minutes = 0;
    if (!ReadMinutes(value, minutes)) {
        throw RulesError(LineError(line, std::string(key) + " needs YYYY-MM-DD HHMM, not \"" +
                                             std::string(value) + "\""));
    }
    return minutes;
}

} // namespace

// start and end are only noted here and checked together once every line is read.
CheckRules ParseRules(std::string_view text) {
    CheckRules rules;
    bool hasStart = false;
    bool hasEnd = false;
    std::size_t lineNumber = 0;
    // The `<=` reads a last line with no newline. Text ending in '\n' gives one empty line past
    // it, which is skipped. Empty text yields the defaults.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before the blank and comment checks, so error numbers match the file's own
        // lines.
        ++lineNumber;
        // A '#' anywhere cuts the rest, even inside a contest name.
        line = line.substr(0, line.find('#'));
        line = TrimWhiteSpace(line);
        if (line.empty()) {
            continue;
        }
        // Only the first '=' splits, so a value may itself hold '='.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw RulesError(LineError(lineNumber, "expected key = value"));
        }
        const std::string_view key = TrimWhiteSpace(line.substr(0, equals));
        const std::string_view value = TrimWhiteSpace(line.substr(equals + 1));
        if (key == "window_minutes") {
            rules.windowMinutes = ReadCount(value, lineNumber, key);
        } else if (key == "credit_unique") {
            rules.creditUnique = ReadYesNo(value, lineNumber, key);
        } else if (key == "credit_no_log") {
            rules.creditNoLog = ReadYesNo(value, lineNumber, key);
        } else if (key == "penalty_nil") {
            rules.penaltyNil = ReadCount(value, lineNumber, key);
        } else if (key == "penalty_busted") {
            rules.penaltyBusted = ReadCount(value, lineNumber, key);
        } else if (key == "penalty_bad_exchange") {
            rules.penaltyBadExchange = ReadCount(value, lineNumber, key);
        } else if (key == "correct_clock") {
            rules.correctClock = ReadYesNo(value, lineNumber, key);
        } else if (key == "compare_report") {
            rules.compareReport = ReadYesNo(value, lineNumber, key);
        } else if (key == "contest") {
            if (value.empty()) {
                throw RulesError(LineError(lineNumber, "contest needs the contest's name"));
            }
            rules.contest = std::string(value);
        } else if (key == "start") {
            rules.startMinutes = ReadTime(value, lineNumber, key);
            hasStart = true;
        } else if (key == "end") {
            rules.endMinutes = ReadTime(value, lineNumber, key);
            hasEnd = true;
        } else {
            throw RulesError(LineError(lineNumber, "unknown key \"" + std::string(key) + "\""));
        }
    }
    // One without the other throws. Equal start and end pass, a period of one minute.
    if (hasStart != hasEnd) {
        throw RulesError("rules file: start and end go together");
    }
    if (hasStart && rules.endMinutes < rules.startMinutes) {
        throw RulesError("rules file: the end comes before the start");
    }
    rules.hasPeriod = hasStart;
    return rules;
}

// The period lines appear only when hasPeriod is set, so reading this text back leaves the period
// absent again.
std::string RulesText(const CheckRules& rules) {
    auto yesNo = [](bool value) { return value ? "yes" : "no"; };
    std::string text;
    text += "window_minutes = " + std::to_string(rules.windowMinutes) + "\n";
    text += std::string("credit_unique = ") + yesNo(rules.creditUnique) + "\n";
    text += std::string("credit_no_log = ") + yesNo(rules.creditNoLog) + "\n";
    text += "penalty_nil = " + std::to_string(rules.penaltyNil) + "\n";
    text += "penalty_busted = " + std::to_string(rules.penaltyBusted) + "\n";
    text += "penalty_bad_exchange = " + std::to_string(rules.penaltyBadExchange) + "\n";
    text += std::string("correct_clock = ") + yesNo(rules.correctClock) + "\n";
    text += std::string("compare_report = ") + yesNo(rules.compareReport) + "\n";
    text += "contest = " + rules.contest + "\n";
    if (rules.hasPeriod) {
        text += "start = " + MinutesText(rules.startMinutes) + "\n";
        text += "end = " + MinutesText(rules.endMinutes) + "\n";
    }
    return text;
}

} // namespace stats::robot
