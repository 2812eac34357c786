/*
 * Turns the raw bytes of one submitted log into an Acknowledgement: the text is decoded, refused
 * if it is not Cabrillo, then read once through ReadLogForCheck while a callback collects the
 * header tags and the unreadable lines. The CALLSIGN: is checked as the station key before
 * anything else is filled in, so a refused log carries only its source name, category, header and
 * refusal. The other functions format what Acknowledge produced: problems grouped by reason, line
 * lists compressed into ranges, and the one-line category and contest notes.
 */
#include "host/robot/store/acknowledgement.h"

#include <algorithm>
#include <map>

#include "base/text.h"
#include "host/logs/callsign.h"
#include "host/logs/content_kind.h"
#include "host/logs/cp1251.h"
#include "host/logs/text_encoding.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/check/cross_check.h"
#include "host/robot/store/log_text.h"
#include "rules/categories.h"

namespace stats::robot {
namespace {

// CATEGORY: (2.0), else the 3.0 CATEGORY-* tags in the order written.
std::string CategoryOf(const std::vector<HeaderTag>& tags) {
    // The first CATEGORY: tag wins even when its value is empty; the CATEGORY-* tags are then
    // ignored.
    for (const HeaderTag& tag : tags) {
        if (tag.tag == "CATEGORY") {
            return tag.value;
        }
    }
    // Empty CATEGORY-* values are skipped, so "CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY-BAND:" and
    // "CATEGORY-MODE: CW" give "SINGLE-OP CW".
    std::string category;
    for (const HeaderTag& tag : tags) {
        if (tag.tag.rfind("CATEGORY-", 0) == 0 && !tag.value.empty()) {
            category += (category.empty() ? "" : " ") + tag.value;
        }
    }
    return category;
}

// Why the call cannot be a station's key, or empty when it can: it names
// the station's files and web address.
std::string CallFault(const std::string& call) {
    // Length is checked before characters, so a long call with bad characters is reported by its
    // length.
    if (call.size() > kLongestCall) {
        return "the CALLSIGN: is " + std::to_string(call.size()) +
               " characters long; a callsign has at most " + std::to_string(kLongestCall);
    }
    for (char c : call) {
        if (!logs::IsCallsignCharacter(c)) {
            return "the CALLSIGN: \"" + call + "\" is not a callsign (letters, digits and / only)";
        }
    }
    return std::string();
}

} // namespace

std::vector<ProblemGroup> GroupProblems(const std::vector<LineProblem>& problems) {
    std::vector<ProblemGroup> groups;
    // Each reason maps to its group's index rather than being iterated from the map, so groups
    // keep the order in which their reasons first appear, not alphabetical order.
    std::map<std::string_view, std::size_t> byReason;
    for (const LineProblem& problem : problems) {
        const auto [at, added] = byReason.emplace(problem.reason, groups.size());
        if (added) {
            groups.push_back({problem.reason, {}});
        }
        groups[at->second].lines.push_back(problem.line);
    }
    // The input need not be in line order, so each group's lines are sorted here.
    for (ProblemGroup& group : groups) {
        std::sort(group.lines.begin(), group.lines.end());
    }
    return groups;
}

std::string LineNumbers(const std::vector<std::size_t>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t last = i;
        // A run grows while the next number is at most one more, so duplicates fold into it: 7, 7,
        // 8, 9 is one run from 7 to 9.
        while (last + 1 < lines.size() && lines[last + 1] <= lines[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(lines[i]);
        if (lines[last] != lines[i]) {
            // A run of two is written with a comma, a longer one with a dash: 3, 5, 7, 8, 9 gives
            // "3, 5, 7-9", and 7, 8 gives "7, 8".
            text += (lines[last] == lines[i] + 1 ? ", " : "-") + std::to_string(lines[last]);
        }
        i = last + 1;
    }
    return text;
}

std::string StationKey(std::string_view call) {
    std::string key;
    for (char c : TrimWhiteSpace(call)) {
        key += AsciiUpper(c);
    }
    return key;
}

Acknowledgement Acknowledge(std::string_view rawBytes, const std::string& sourceName,
                            std::string_view contestName) {
    Acknowledgement ack;
    ack.sourceName = sourceName;
    const LogText text = DecodeLogText(rawBytes);
    if (!logs::IsCabrillo(text.utf8)) {
        // What is no text at all is named; a text marked as such is text.
        const std::string kind =
            text.marked ? std::string() : logs::ContentKind(rawBytes.substr(0, 512));
        ack.refusal =
            "not a Cabrillo log: " +
            (kind.empty() ? std::string("no line begins with START-OF-LOG:") : "it is " + kind);
        return ack;
    }
    // Read as the check reads it, line by line; the header and the lines that
    // are no QSO line at all are kept aside as they go by.
    const SubmittedLog submitted =
        ReadLogForCheck(text.utf8, [&ack](const logs::CabrilloLine& line) {
            if (line.kind == logs::CabrilloLine::Kind::kUnreadable) {
                ack.problems.push_back({line.number, line.problem});
            } else if (line.tag != "START-OF-LOG" && line.tag != "END-OF-LOG") {
                ack.header.push_back({line.number, line.tag, line.value});
            }
        });
    ack.category = CategoryOf(ack.header);
    ack.call = StationKey(submitted.call);
    // An empty call gets its own reason; otherwise CallFault leaves refusal empty for a usable
    // key.
    ack.refusal = ack.call.empty() ? "the log has no CALLSIGN: line" : CallFault(ack.call);
    if (ack.Refused()) {
        // The unreadable lines collected by the callback are dropped again here.
        ack.problems.clear(); // a refused log's lines are not gone into
        return ack;
    }
    ack.claimed = submitted.claimed;
    for (const RobotQso& qso : submitted.qsos) {
        (qso.xQso ? ack.xQsoLines : ack.qsoLines) += 1;
    }
    ack.categoryIndex = submitted.categoryIndex;
    ack.checklog = submitted.checklog;
    ack.contest = submitted.contest;
    ack.contestName = std::string(contestName);
    ack.otherContest = !NamesContest(submitted.contest, contestName);
    for (const RobotQso& qso : submitted.qsos) {
        // A refusal equal to what ModuleRefusal gives for the same QSO is not listed as a problem.
        if (!qso.refusal.empty() && qso.refusal != ModuleRefusal(qso)) {
            ack.problems.push_back({static_cast<std::size_t>(qso.line), qso.refusal.str()});
        }
    }
    // Stable, so on one line a reader problem, pushed first, stays ahead of a QSO refusal.
    std::stable_sort(ack.problems.begin(), ack.problems.end(),
                     [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
    // The score is summed over this log's QSOs alone, with no partner logs to cross-check against.
    ack.computed = SummedScore(submitted.qsos);
    return ack;
}

std::string CategoryNote(const Acknowledgement& ack) {
    if (ack.Refused()) {
        return std::string();
    }
    if (ack.checklog) {
        return "A checklog: it confirms the other stations' QSOs and is not ranked.";
    }
    const std::string written = ack.category.empty() ? "none" : "\"" + ack.category + "\"";
    if (ack.otherContest) {
        return "Category " + written + ": ranked among other categories, as another contest's log.";
    }
    // An index outside the category table falls through to the "none of the contest's" sentence.
    if (ack.categoryIndex >= 0 &&
        static_cast<std::size_t>(ack.categoryIndex) < ContestCategories().size()) {
        // Category names are held in CP1251 and converted to UTF-8 for the note.
        return "Category: " +
               logs::Utf8FromCp1251(
                   ContestCategories()[static_cast<std::size_t>(ack.categoryIndex)].name) +
               ".";
    }
    return "Category " + written +
           " is none of the contest's: the log is ranked among other categories, as written.";
}

std::string_view RankedIn(const Acknowledgement& ack) {
    return RankingSection(ack.checklog, ack.otherContest, ack.categoryIndex);
}

std::string ContestWarning(const Acknowledgement& ack) {
    // Only a log that was read and names another contest gets a warning.
    if (ack.Refused() || !ack.otherContest) {
        return std::string();
    }
    return "Warning: CONTEST: " + ack.contest + " is not " + ack.contestName +
           "; is this the log you meant to send?";
}

} // namespace stats::robot
