/*
 * Reads a Cabrillo log's text into what the check keeps of it. Header tags set the call, the
 * claimed score and the category fields, and each QSO or X-QSO line becomes a RobotQso with its
 * time in minutes, its mode and any refusal. Helpers derive a log's ranking section from its
 * checklog flag, its contest and its category index. From that section they give its sort order,
 * the category name shown and the remarks of the ranking. CategoryTags gathers the category tags
 * while the lines are read and applies them to the log once all lines are in.
 */
#include "host/robot/check/read_lines.h"

#include <algorithm>

#include "base/text.h"
#include "host/logs/byte_source.h"
#include "host/logs/cabrillo_reader.h"
#include "host/logs/cp1251.h"
#include "host/logs/host_mode.h"
#include "host/logs/text_encoding.h"
#include "host/robot/check/contest_score.h"
#include "host/robot/check/minutes.h"
#include "rules/categories.h"
#include "rules/modes.h"

namespace stats::robot {
namespace {

// An ASCII word of the header as compared: trimmed, upper case.
std::string Word(std::string_view value) {
    // Leading and trailing white space is trimmed before the text is upper-cased, so " cw "
    // compares as "CW".
    return AsciiUpper(TrimWhiteSpace(value));
}

// Returns the index of the category keyed "collective", or kOtherCategory when the table has no
// such row.
int CollectiveIndex() {
    for (std::size_t i = 0; i < ContestCategories().size(); ++i) {
        if (ContestCategories()[i].key == "collective") {
            return static_cast<int>(i);
        }
    }
    return kOtherCategory;
}

} // namespace

int ContestCategoryIndex(std::string_view utf8) {
    // The table is in the module's Windows-1251, where its case folding is
    // one byte's; a character that code page lacks names no category.
    std::size_t replaced = 0;
    // replaced counts the characters that have no Windows-1251 form. Any such character means the
    // text cannot name a table row.
    const std::string cp1251 = logs::Cp1251FromUtf8(utf8, replaced);
    if (replaced != 0) {
        return kOtherCategory;
    }
    const ::stats::ContestCategory* found = FindContestCategory(cp1251);
    // The index is the found row's distance from the start of the table.
    return found == nullptr ? kOtherCategory
                            : static_cast<int>(found - ContestCategories().begin());
}

ContestMode DeclaredMode(std::string_view value) {
    const std::string mode = Word(value);
    // Any mode name not listed here gives kNone.
    if (mode == "CW") {
        return ContestMode::kCw;
    }
    if (mode == "SSB" || mode == "PH" || mode == "FM" || mode == "AM") {
        return ContestMode::kPhone;
    }
    if (mode == "DIGI" || mode == "DG" || mode == "RTTY" || mode == "PSK" || mode == "PSK63" ||
        mode == "BPSK63") {
        return ContestMode::kPsk;
    }
    return ContestMode::kNone;
}

bool NamesContest(std::string_view written, std::string_view contestName) {
    const std::string_view trimmed = TrimWhiteSpace(written);
    // An empty or blank CONTEST value counts as naming this contest.
    return trimmed.empty() || Word(trimmed) == Word(contestName);
}

std::string_view RankingSection(bool checklog, bool otherContest, int categoryIndex) {
    // A checklog takes the checklog section whatever its contest or category.
    if (checklog) {
        return kChecklogSection;
    }
    // Any index outside the table, as well as a log of another contest, lands in the other
    // section.
    if (otherContest || categoryIndex < 0 ||
        static_cast<std::size_t>(categoryIndex) >= ContestCategories().size()) {
        return kOtherSection;
    }
    return ContestCategories()[static_cast<std::size_t>(categoryIndex)].key;
}

std::string_view RankingSection(const LogResult& result) {
    return RankingSection(result.checklog, result.otherContest, result.categoryIndex);
}

std::size_t SectionOrder(std::string_view section) {
    const RuleTable<::stats::ContestCategory> table = ContestCategories();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].key == section) {
            return i;
        }
    }
    // A section that no table row has sorts at the table's size, and the checklog section one
    // place after it.
    return table.size() + (section == kChecklogSection ? 1 : 0);
}

std::string CategoryShown(const LogResult& result) {
    // A section that is a table row shows the row's name converted to UTF-8; any other shows the
    // log's own category text.
    const std::size_t order = SectionOrder(RankingSection(result));
    return order < ContestCategories().size()
               ? logs::Utf8FromCp1251(ContestCategories()[order].name)
               : result.category;
}

std::string RankingRemarks(const LogResult& result) {
    std::string remarks;
    auto add = [&remarks](const std::string& remark) {
        // Remarks are joined with "; ", with no separator before the first one.
        remarks += (remarks.empty() ? "" : "; ") + remark;
    };
    if (result.checklog) {
        add("checklog: confirms others' QSOs, not ranked");
    }
    if (result.otherContest) {
        add("CONTEST: " + result.contest + " is another contest: ranked among other categories");
    }
    // For example, two SSB lines in a CW log give "CATEGORY-MODE: CW declared, but 2 QSO lines in
    // other modes (SSB 2)".
    if (result.offModeLines > 0) {
        std::string modes;
        for (const auto& [code, count] : result.offModes) {
            modes += (modes.empty() ? "" : ", ") + code + " " + std::to_string(count);
        }
        add("CATEGORY-MODE: " + result.declaredModeText + " declared, but " +
            std::to_string(result.offModeLines) +
            (result.offModeLines == 1 ? " QSO line" : " QSO lines") + " in other modes (" + modes +
            ")");
    }
    return remarks;
}

void CategoryTags::Take(std::string_view tag, std::string_view value) {
    // For single-valued tags the first occurrence wins, and later repeats are ignored.
    auto first = [&value](bool& seen, std::string& into) {
        if (!seen) {
            seen = true;
            into = std::string(TrimWhiteSpace(value));
        }
    };
    if (tag == "CATEGORY") {
        first(hasCategory_, category_);
    } else if (tag == "CONTEST") {
        first(hasContest_, contest_);
    } else if (tag.rfind("CATEGORY-", 0) == 0) {
        const std::string_view trimmed = TrimWhiteSpace(value);
        if (!trimmed.empty()) {
            joined_ += (joined_.empty() ? "" : " ") + std::string(trimmed);
        }
        if (tag == "CATEGORY-OPERATOR") {
            first(hasOperator_, operator_);
        } else if (tag == "CATEGORY-MODE") {
            first(hasMode_, mode_);
        }
    }
}

void CategoryTags::ApplyTo(SubmittedLog& log) const {
    log.category = hasCategory_ ? category_ : joined_;
    // A log is a checklog when either CATEGORY or CATEGORY-OPERATOR says so.
    log.checklog = Word(category_) == "CHECKLOG" || Word(operator_) == "CHECKLOG";
    log.categoryIndex = hasCategory_ ? ContestCategoryIndex(category_) : kOtherCategory;
    // A MULTI-OP log whose category matches no table row is ranked as collective, if the table has
    // that row.
    if (log.categoryIndex == kOtherCategory && Word(operator_) == "MULTI-OP") {
        log.categoryIndex = CollectiveIndex();
    }
    log.contest = contest_;
    log.declaredModeText = mode_;
    log.declaredMode = DeclaredMode(mode_);
}

std::string_view RobotQso::HostMode() const {
    // hostMode_ holds a row index into ContestModes in one byte, with kNoHostMode for a mode that
    // is not in the table.
    return hostMode_ == kNoHostMode ? std::string_view() : ContestModes()[hostMode_].hostName;
}

void RobotQso::SetHostMode(std::string_view name) {
    const ::stats::ContestMode* row = FindContestMode(name);
    hostMode_ =
        row == nullptr ? kNoHostMode : static_cast<std::uint8_t>(row - ContestModes().begin());
}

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
    // Reached only for a group value the switch does not list.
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
    const std::string hostMode = logs::CabrilloHostMode(in.mode);
    qso.SetHostMode(hostMode);
    qso.mode = ContestModeOf(hostMode);
    qso.freqKhz = in.freqHz / 1000;
    qso.rstSent = in.sentRst;
    qso.exchSent = in.sentExch;
    qso.rstRcvd = in.rcvdRst;
    qso.exchRcvd = in.rcvdExch;
    // A time that cannot be read becomes kNoTime, which the stages that follow skip.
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
        // A readable line can still be refused by the module's rules, but it stays readable.
        qso.refusal = ModuleRefusal(qso);
    }
    qso.note = line.note;
    return qso;
}

SubmittedLog ReadLogForCheck(std::string_view utf8Text,
                             const std::function<void(const logs::CabrilloLine&)>& otherLine) {
    // Line by line, keeping none of the lines: the check reads every log of
    // a contest, and only what it needs of each stays.
    logs::MemorySource source(utf8Text);
    logs::CabrilloReader reader(source, logs::TextEncoding::kUtf8);
    SubmittedLog submitted;
    // Room for a QSO a line, the log's QSOs being nearly all of its lines;
    // no more than its text could hold (a QSO line takes 24 characters at
    // the least), so that a text of blank lines reserves nothing to speak of.
    constexpr std::size_t kShortestQsoLine = 24;
    std::size_t lines = 0;
    // Counts the newlines; the +1 below allows for a last line that has no newline.
    for (std::size_t at = 0; (at = utf8Text.find('\n', at)) != std::string_view::npos; ++at) {
        ++lines;
    }
    // For example, 10 lines in 48 bytes reserve min(11, 48/24 + 1) = 3 entries.
    submitted.qsos.reserve(std::min(lines + 1, utf8Text.size() / kShortestQsoLine + 1));
    bool hasCall = false, hasClaimed = false;
    CategoryTags categoryTags;
    auto first = [](bool& seen, std::string& into, const std::string& value) {
        if (!seen) {
            seen = true;
            into = value;
        }
    };
    logs::CabrilloLine line;
    while (reader.Next(line)) {
        // Header and other lines that are not QSOs go to the caller's callback, when one is given,
        // before they are handled here.
        if (otherLine && line.kind != logs::CabrilloLine::Kind::kQso &&
            line.kind != logs::CabrilloLine::Kind::kXQso) {
            otherLine(line);
        }
        switch (line.kind) {
        case logs::CabrilloLine::Kind::kTag:
            if (line.tag == "CALLSIGN") {
                // The call is upper-cased, and only the first CALLSIGN tag counts.
                first(hasCall, submitted.call, AsciiUpper(line.value));
            } else if (line.tag == "CLAIMED-SCORE") {
                first(hasClaimed, submitted.claimed, line.value);
            } else {
                categoryTags.Take(line.tag, line.value);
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
    // Applied after every line is read, because the category chosen depends on whether any
    // CATEGORY tag was seen at all.
    categoryTags.ApplyTo(submitted);
    // A log of much text besides its QSOs gives back the room it did not use.
    if (submitted.qsos.capacity() > submitted.qsos.size() + submitted.qsos.size() / 8 + 64) {
        submitted.qsos.shrink_to_fit();
    }
    return submitted;
}

} // namespace stats::robot
