/*
 * Renders a checked contest as its outputs: the ubn.csv, clocks.csv and results.csv tables, a
 * report for each station, and the HTML pages. BuildStationReport collects a station's counts,
 * clock segments and the lines worth listing, with evidence taken from other logs. SerializeReport
 * turns that report into tab-separated rows that ParseReport reads back. UbnReport and StationPage
 * render the same report as text or HTML in a chosen language. ResultRows sorts the logs into
 * ranked sections, which ResultsCsv and ResultsPage walk in order. Every text placed into HTML
 * passes through Text, which escapes it.
 */
#include "host/robot/outputs/check_outputs.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <map>

#include "base/file_names.h"
#include "host/html/html_escape.h"
#include "host/logs/text_encoding.h"
#include "rules/categories.h"

namespace stats::robot {
namespace {

// Every text reaches a page through this one function: the participant's
// and the messages that quote it alike.
std::string Text(std::string_view text) {
    // The texts of logs reach here decoded; a category stored before logs
    // were decoded may still be the Windows-1251 the module writes.
    return logs::IsUtf8(text) ? Html(text) : HtmlCp1251(text);
}

// The lines of a submitted file, line breaks taken off; [0] is line 1.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
    // A final line break adds no empty line after it. For example, "a\nb\n" gives two lines,
    // because the loop stops once at reaches the end. An empty line in the middle is kept, so the
    // numbering follows the file. Empty input gives no lines.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(at, end - at);
        // Only one trailing CR is dropped, so CRLF files number and quote their lines the same as
        // LF files.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Line numbers are 1-based. Zero, negative or past-the-end numbers give an empty view, which
// callers take to mean no text.
std::string_view LineText(const std::vector<std::string_view>& lines, int number) {
    return number >= 1 && static_cast<std::size_t>(number) <= lines.size()
               ? lines[static_cast<std::size_t>(number) - 1]
               : std::string_view();
}

// A QSO line of the contest by its reference; null when there is none.
const RobotQso* LineAt(const std::vector<SubmittedLog>& logs, const LineRef& ref) {
    // An empty reference, or one past the end of either vector, yields null instead of throwing.
    if (ref.Empty() || ref.log >= logs.size() || ref.qso >= logs[ref.log].qsos.size()) {
        return nullptr;
    }
    return &logs[ref.log].qsos[ref.qso];
}

// The verdicts whose partner is the other log's line: the one matched, or
// the real partner's.
bool PartnerIsAnotherLine(Verdict verdict) {
    // DUPE is left out because its partner lies in the same log. NIL is left out because it
    // carries nearest lines instead of a partner.
    return verdict == Verdict::kOk || verdict == Verdict::kBadExchange ||
           verdict == Verdict::kXQso || verdict == Verdict::kBusted;
}

// Whether the reader found the line's time.
bool HasTime(const RobotQso& qso) {
    // A minutes value of zero is treated like kNoTime: the line shows no time.
    return qso.minutes != kNoTime && qso.minutes != 0;
}

std::string TimeOf(const RobotQso& qso) {
    return HasTime(qso) ? MinutesText(qso.minutes) : std::string();
}

// Another log's line as its fields were read, in Cabrillo's order: its
// text as submitted is in a file this report does not read.
std::string RenderedLine(const SubmittedLog& log, const RobotQso& qso, std::string_view time) {
    // A missing time is written as "-" so that the later fields keep their places.
    return (qso.xQso ? "X-QSO: " : "QSO: ") + std::to_string(qso.freqKhz) + ' ' + qso.modeCode +
           ' ' + (time.empty() ? std::string("-") : std::string(time)) + ' ' + log.call + ' ' +
           qso.rstSent + ' ' + qso.exchSent + ' ' + qso.call + ' ' + qso.rstRcvd + ' ' +
           qso.exchRcvd;
}

// For a NIL, every nearest line that resolves is shown. For a verdict with a partner, or a DUPE,
// only that one line is shown. Any other verdict gets no evidence.
std::vector<ReportEvidence> EvidenceOf(const CheckedContest& contest, std::size_t station,
                                       const QsoVerdict& verdict,
                                       const std::vector<std::string_view>& ownLines) {
    std::vector<ReportEvidence> evidence;
    auto add = [&](const LineRef& ref) {
        const RobotQso* other = LineAt(contest.logs, ref);
        // References that do not resolve are dropped without a placeholder.
        if (other == nullptr) {
            return;
        }
        const SubmittedLog& log = contest.logs[ref.log];
        // This log's own earlier line (DUPE) is shown as submitted.
        const std::string_view own =
            ref.log == station ? LineText(ownLines, other->line) : std::string_view();
        const std::string time = TimeOf(*other);
        // When the own line's text cannot be found, the line's fields are rendered instead.
        evidence.push_back({log.call, other->line, time,
                            own.empty() ? RenderedLine(log, *other, time) : std::string(own)});
    };
    if (verdict.verdict == Verdict::kNil) {
        for (const LineRef& ref : verdict.nearest) {
            add(ref);
        }
    } else if (PartnerIsAnotherLine(verdict.verdict) || verdict.verdict == Verdict::kDupe) {
        add(verdict.partner);
    }
    return evidence;
}

// A line worth showing although it counted: unique calls, the other
// station's errors and what the reader noted.
bool WorthNoting(const RobotQso& qso, const QsoVerdict& verdict) {
    return verdict.verdict != Verdict::kOk || !verdict.detail.empty() || !qso.note.empty();
}

// Tries each verdict's name in turn. An unknown name becomes REFUSED, so ParseReport never rejects
// a report over a verdict name.
Verdict VerdictOfName(std::string_view name) {
    for (Verdict verdict :
         {Verdict::kOk, Verdict::kDupe, Verdict::kBadExchange, Verdict::kBusted, Verdict::kNil,
          Verdict::kUnique, Verdict::kNoLog, Verdict::kRefused, Verdict::kOut, Verdict::kXQso}) {
        if (name == VerdictName(verdict)) {
            return verdict;
        }
    }
    return Verdict::kRefused;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The check's phrases the reader's language has words for; any other
// detail is shown as the check wrote it.
std::string DetailText(Lang lang, const std::string& detail) {
    // Example: "the other log's time is off by -12 minutes" leaves "-12 minutes"; atoll gives -12,
    // llabs gives 12, and the phrase is said with a count of 12 minutes. A zero, or a rest without
    // " minute", falls through to the checks below.
    constexpr std::string_view kTimeOff = "the other log's time is off by ";
    if (StartsWith(detail, kTimeOff)) {
        const std::string rest = detail.substr(kTimeOff.size());
        const long long minutes = std::llabs(std::atoll(rest.c_str()));
        if (minutes > 0 && rest.find(" minute") != std::string::npos) {
            return Say(lang, Msg::kEvOtherTimeOff, {Count(lang, minutes, Msg::kCountMinutes)});
        }
    }
    // The unreadable phrase is recognised by comparing it with its own English message text.
    if (detail == MessageText(Lang::kEn, Msg::kEvOtherUnreadable)) {
        return Say(lang, Msg::kEvOtherUnreadable);
    }
    // "R3ABC logged R3ABX": the other station's call, then what it wrote.
    constexpr std::string_view kLogged = " logged ";
    const std::size_t logged = detail.find(kLogged);
    // The first space must be the one before " logged ". So "R3ABC logged R3ABX" splits into the
    // call and what it wrote, while a detail with an earlier space stays as written.
    if (logged != std::string::npos && logged > 0 && detail.find(' ') == logged) {
        return Say(lang, Msg::kEvOtherLogged,
                   {std::string_view(detail).substr(0, logged),
                    std::string_view(detail).substr(logged + kLogged.size())});
    }
    return detail;
}

// The check's remarks (RankingRemarks, English as results.csv keeps them)
// in the reader's language; a remark it has no words for stays as written.
std::string RemarksText(Lang lang, std::string_view remarks) {
    // Remarks are split at "; ", translated one by one, and joined again with "; ". After the last
    // remark, at passes the end by two, which ends the loop.
    std::string text;
    for (std::size_t at = 0; at < remarks.size();) {
        std::size_t end = remarks.find("; ", at);
        if (end == std::string_view::npos) {
            end = remarks.size();
        }
        const std::string remark(remarks.substr(at, end - at));
        at = end + 2;
        std::string said = remark;
        constexpr std::string_view kContest = "CONTEST: ",
                                   kOtherContest = " is another contest: ranked among other "
                                                   "categories",
                                   kMode = "CATEGORY-MODE: ", kDeclared = " declared, but ",
                                   kOtherModes = " in other modes (";
        // The checklog remark is recognised by its exact English message text.
        if (remark == MessageText(Lang::kEn, Msg::kRemarkChecklog)) {
            said = Say(lang, Msg::kRemarkChecklog);
        } else if (StartsWith(remark, kContest) && remark.size() > kOtherContest.size() &&
                   remark.compare(remark.size() - kOtherContest.size(), kOtherContest.size(),
                                  kOtherContest) == 0) {
            // Example: "CONTEST: FOO is another contest: ranked among other categories" yields
            // FOO, the text between the prefix and the suffix.
            said =
                Say(lang, Msg::kRemarkOtherContest,
                    {std::string_view(remark).substr(
                        kContest.size(), remark.size() - kContest.size() - kOtherContest.size())});
        } else if (const std::size_t declared = remark.find(kDeclared),
                   modes = remark.find(kOtherModes);
                   StartsWith(remark, kMode) && declared != std::string::npos &&
                   modes != std::string::npos && modes > declared && remark.back() == ')') {
            // Example: "CATEGORY-MODE: CW declared, but 5 in other modes (SSB)" yields the mode
            // CW, a count of 5 QSO lines, and SSB, the text inside the final parentheses.
            const std::string_view r(remark);
            const long long lines = std::atoll(remark.c_str() + declared + kDeclared.size());
            said = Say(
                lang, Msg::kRemarkOffMode,
                {r.substr(kMode.size(), declared - kMode.size()),
                 Count(lang, lines, Msg::kCountQsoLines),
                 r.substr(modes + kOtherModes.size(), r.size() - 1 - modes - kOtherModes.size())});
        }
        text += (text.empty() ? "" : "; ") + said;
    }
    return text;
}

// What a verdict means for the one who reads the report. The check's
// detail is the call that really worked (BUSTED), the exchange the other
// station logged as sent (BAD-EXCHANGE), the other station's error (OK),
// the reason (REFUSED) or the log searched (NIL).
std::string Evidence(Lang lang, const ReportLine& line) {
    const std::string& detail = line.detail;
    // The credit clause is added only for UNIQUE and NO-LOG, where the line may have counted or
    // not without a partner to show.
    const std::string credit =
        "; " +
        std::string(MessageText(lang, line.credited ? Msg::kEvCredited : Msg::kEvNotCredited));
    switch (line.verdict) {
    case Verdict::kOk:
        return detail.empty() ? Say(lang, Msg::kEvConfirmed)
                              : Say(lang, Msg::kEvConfirmedOtherError, {DetailText(lang, detail)});
    case Verdict::kDupe:
        return Say(lang, Msg::kEvRepeat);
    case Verdict::kBadExchange:
        return Say(lang, Msg::kEvBadExchange, {detail});
    case Verdict::kBusted:
        return Say(lang, Msg::kEvBusted, {detail});
    case Verdict::kXQso: // "X-QSO: not scored", never listed as UNIQUE
        return Say(lang, Msg::kEvNotScored);
    case Verdict::kNil: {
        constexpr std::string_view kNotIn = "not in the log of ";
        // An empty detail names the line's own call. A "not in the log of X" detail names X. Any
        // other detail is shown unchanged.
        if (detail.empty() || StartsWith(detail, kNotIn)) {
            return Say(lang, Msg::kEvNotInLog,
                       {detail.empty() ? std::string_view(line.call)
                                       : std::string_view(detail).substr(kNotIn.size())});
        }
        return detail;
    }
    case Verdict::kUnique:
        return Say(lang, Msg::kEvUnique, {line.call}) + credit;
    case Verdict::kNoLog:
        return Say(lang, Msg::kEvNoLog, {line.call}) + credit;
    case Verdict::kRefused:
        return detail;
    case Verdict::kOut:
        // Only the plain out-of-period detail, or none, is translated. Any other reason is shown
        // as the check wrote it.
        return detail.empty() || detail == "outside the contest period"
                   ? Say(lang, Msg::kEvOutOfPeriod)
                   : detail;
    }
    // Reached only when a verdict value lies outside the cases above.
    return detail;
}

// The label heading each evidence line. It has to agree with what EvidenceOf put there for that
// verdict: the real partner, the matched line, the earlier line or the nearby lines.
Msg RoleOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::kBusted:
        return Msg::kRoleRealPartner;
    case Verdict::kBadExchange:
        return Msg::kRoleMatched;
    case Verdict::kDupe:
        return Msg::kRoleEarlier;
    case Verdict::kNil:
        return Msg::kRoleNear;
    default:
        return Msg::kRolePartner;
    }
}

std::string SourceText(Lang lang, const ReportEvidence& evidence) {
    // An evidence line with no time shows the language's no-time word in its place.
    return Say(lang, Msg::kEvidenceSource,
               {evidence.call, std::to_string(evidence.line),
                evidence.time.empty() ? MessageText(lang, Msg::kNoTime)
                                      : std::string_view(evidence.time)});
}

// What to say of a NIL whose partner's log holds no line near it.
std::string NoneNear(Lang lang, const ReportLine& line) {
    // Only for a NIL that has no evidence lines at all. Every other line gets an empty string,
    // which callers skip.
    return line.verdict == Verdict::kNil && line.evidence.empty()
               ? Say(lang, Msg::kNoLineNear, {line.call})
               : std::string();
}

// A clock segment as the report states it.
std::string SegmentText(Lang lang, const ClockSegment& segment, bool corrected) {
    // The sign chooses behind or ahead, and the magnitude is counted. For example, an offset of -7
    // is said with kClockBehind and 7 minutes.
    const int amount = segment.offsetMinutes < 0 ? -segment.offsetMinutes : segment.offsetMinutes;
    return Say(lang, segment.offsetMinutes < 0 ? Msg::kClockBehind : Msg::kClockAhead,
               {std::to_string(segment.firstLine), std::to_string(segment.lastLine),
                Count(lang, amount, Msg::kCountMinutes),
                Count(lang, segment.partnerLines, Msg::kCountPartnerLines)}) +
           "; " +
           std::string(
               MessageText(lang, corrected ? Msg::kClockCorrected : Msg::kClockNotCorrected));
}

std::string WhyText(Lang lang, const ReportLine& line) {
    std::string why = Evidence(lang, line);
    // A zero penalty adds nothing to the reason.
    if (line.penalty != 0) {
        why += " " + Say(lang, Msg::kWithPenalty, {std::to_string(line.penalty)});
    }
    return why;
}

// The report's rows: a kind, then its fields, tab-separated, with '\\',
// tab and line breaks escaped.
void AppendField(std::string& out, std::string_view text) {
    // Each field is preceded by a tab, so a row is its kind followed by tab-and-field pairs.
    // Backslash is escaped too, so a literal backslash followed by t stays distinct from an
    // escaped tab.
    out += '\t';
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Reverses AppendField. Field 0 is the kind, and each unescaped tab starts a new field. A
// backslash takes the next character: t, n and r become control characters, and anything else,
// including a second backslash, stands for itself. A backslash at the very end of the row is kept
// as it is.
std::vector<std::string> SplitRow(std::string_view row) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < row.size()) {
            const char next = row[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Leading digits are taken and anything else is ignored, so a damaged or empty count reads as 0
// instead of failing.
long long Number(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The style is embedded in every page, so a written file needs no other file. Below 640px, each
// results row becomes a two-column grid whose cells are labelled from their data-label.
const char* kStyle = R"css(
:root { --ink: #1d2733; --muted: #5b6776; --line: #d8dee6; --paper: #ffffff; --page: #f3f5f8;
  --bad: #b3261e; --good: #1e7a3c; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--page); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans",
    sans-serif; }
main { max-width: 1100px; margin: 0 auto; padding: 22px 18px 40px; }
h1 { margin: 0 0 4px; font-size: 24px; overflow-wrap: break-word; }
h2 { margin: 0 0 8px; font-size: 18px; }
.lead { margin: 0 0 12px; color: var(--muted); }
.top { display: flex; flex-wrap: wrap; justify-content: space-between; gap: 6px 16px; margin: 0 0 8px; }
.top .lang { margin-left: auto; }
section { margin: 14px 0 0; padding: 18px 22px; border: 1px solid var(--line); border-radius: 12px;
  background: var(--paper); }
table { border-collapse: collapse; }
.data th, .data td { padding: 5px 10px; border-bottom: 1px solid var(--line); text-align: left;
  vertical-align: top; }
.data thead th { border-bottom: 2px solid var(--line); color: var(--muted); font-size: 12px;
  font-weight: 600; }
.data .n { text-align: right; }
code { font: 12px/1.4 ui-monospace, "DejaVu Sans Mono", monospace; white-space: break-spaces;
  overflow-wrap: anywhere; }
.qso code { display: block; }
.lines { margin: 0; padding: 0; list-style: none; display: grid; gap: 10px; }
.qso { padding: 10px 12px; border: 1px solid var(--line); border-radius: 10px; }
.qso-head { display: flex; flex-wrap: wrap; gap: 4px 12px; align-items: baseline; margin: 0 0 4px; }
.line-no { color: var(--muted); font-size: 12px; }
.verdict { font-weight: 700; }
.verdict.lost { color: var(--bad); }
.verdict.kept { color: var(--good); }
.remarks { color: var(--bad); }
.why { margin: 4px 0 0; overflow-wrap: anywhere; }
.other { margin: 6px 0 0 14px; color: var(--muted); font-size: 12px; overflow-wrap: anywhere; }
.note { margin: 4px 0 0; color: var(--muted); font-size: 12px; overflow-wrap: anywhere; }
.clock { margin: 0; padding-left: 20px; }
a { color: #1a56a8; }
footer { margin: 18px 0 0; color: var(--muted); font-size: 12px; }
@media (max-width: 640px) {
  main { padding: 12px 8px 28px; }
  section { padding: 12px 12px; }
  .results thead { display: none; }
  .results, .results tbody { display: block; }
  .results tr { display: grid; grid-template-columns: 1fr 1fr; gap: 2px 12px; padding: 8px 0;
    border-bottom: 1px solid var(--line); }
  .results td { border: 0; padding: 0; text-align: left; }
  .results td.n { text-align: left; }
  .results td::before { content: attr(data-label) ": "; color: var(--muted); font-size: 12px; }
}
)css";

// A contest category's table as the reader's language names it: the
// dialog's own Russian, or its English name.
std::string CategoryHeading(Lang lang, std::string_view section, const std::string& category) {
    // In English, the section key is looked up among the known categories. Russian, or a section
    // that is not found, uses the stored category, or the no-category message when that is empty.
    if (lang == Lang::kEn) {
        for (const ContestCategory& known : ContestCategories()) {
            if (known.key == section) {
                return std::string(known.english);
            }
        }
    }
    return category.empty() ? std::string(MessageText(lang, Msg::kNoCategory)) : category;
}

std::string PageHead(Lang lang, const std::string& title) {
    // The title is inserted as given; both callers pass text already escaped by Text.
    return std::string("<!DOCTYPE html>\n<html lang=\"") + LangCode(lang) +
           "\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
           title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
}

std::string PageFoot(Lang lang) {
    return "<footer>" + Text(MessageText(lang, Msg::kFooter)) +
           "</footer>\n</main>\n</body>\n</html>\n";
}

// The row above a page's heading: a link onward, and on the web the other
// language.
std::string TopLinks(Lang lang, PageLinks links, const std::string& onward,
                     std::string_view address) {
    // The language switch appears only on web pages; files get only the onward link.
    return "<nav class=\"top\">" + onward +
           (links == PageLinks::kWeb ? LanguageSwitch(lang, address) : std::string()) + "</nav>\n";
}

std::string ResultsAddress(PageLinks links) {
    // File links are relative to where each page is written: a station page sits in ubn/ and
    // climbs to ../results.html, while results.html reaches down into ubn/. Web addresses are
    // absolute and have no extension.
    return links == PageLinks::kFiles ? "../results.html" : "/results";
}

std::string StationAddress(const std::string& call, PageLinks links) {
    return links == PageLinks::kFiles ? "ubn/" + StationFileBase(call) + ".html"
                                      : "/ubn/" + StationFileBase(call);
}

// One listed line as a card: the line as submitted, the verdict and why,
// then the lines that show it. Appended piece by piece: a large log's page
// holds thousands.
void AppendLineCard(std::string& html, Lang lang, const ReportLine& line) {
    const auto append = [&html](std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) {
            html.append(piece);
        }
    };
    // A credited line gets the kept class and any other line gets lost. The line number, verdict,
    // submitted text and reason are each escaped separately.
    append({"<li class=\"qso\"><div class=\"qso-head\"><span class=\"line-no\">",
            Text(Say(lang, Msg::kLineLabel, {std::to_string(line.line)})),
            "</span><span class=\"verdict ", line.credited ? "kept" : "lost", "\">",
            VerdictName(line.verdict), "</span></div><code>", Text(line.text),
            "</code><p class=\"why\">", Text(WhyText(lang, line)), "</p>"});
    if (!line.note.empty()) {
        append({"<p class=\"note\">", Text(Say(lang, Msg::kReadAs, {line.note})), "</p>"});
    }
    // The role is escaped once and reused for every evidence line of the card.
    const std::string role = Text(MessageText(lang, RoleOf(line.verdict)));
    for (const ReportEvidence& evidence : line.evidence) {
        append({"<div class=\"other\">", role, ": ", Text(SourceText(lang, evidence)),
                "<br/><code>", Text(evidence.text), "</code></div>"});
    }
    const std::string none = NoneNear(lang, line);
    if (!none.empty()) {
        append({"<div class=\"other\">", Text(none), "</div>"});
    }
    html += "</li>\n";
}

// Lists only the lines whose credit equals counted. The list tags are added only once a line
// qualifies, so an empty result means none, and callers then show a sentence instead.
std::string LineCards(Lang lang, const StationReport& report, bool counted) {
    std::string cards;
    for (const ReportLine& line : report.lines) {
        if (line.credited == counted) {
            if (cards.empty()) {
                cards = "<ol class=\"lines\">\n";
            }
            AppendLineCard(cards, lang, line);
        }
    }
    if (!cards.empty()) {
        cards += "</ol>\n";
    }
    return cards;
}

// ubn.csv's rows written through a pointer into room made ahead: two
// million rows of short fields, without a call to grow the text for each.
class RowWriter {
  public:
    // used_ counts the bytes written. out_ may be longer, its tail being room not yet filled. The
    // destructor cuts it back to used_, so the string ends exactly at the last row.
    explicit RowWriter(std::string& out) : out_(out), used_(out.size()) {}
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    ~RowWriter() { out_.resize(used_); }

    // Room for the next `bytes` bytes.
    void Room(std::size_t bytes) {
        // Growth at least doubles, so repeated Room calls stay amortised. Put, Number, Minutes and
        // Field write with no bounds check, so each row's full size must be reserved first.
        if (used_ + bytes > out_.size()) {
            out_.resize(std::max(out_.size() * 2, used_ + bytes));
        }
    }
    void Put(char c) { out_[used_++] = c; }
    void Put(std::string_view text) {
        if (!text.empty()) {
            std::memcpy(&out_[used_], text.data(), text.size());
            used_ += text.size();
        }
    }
    // to_chars is given 12 bytes, enough for a 32-bit int with its sign.
    void Number(int number) {
        char* at = &out_[used_];
        used_ += static_cast<std::size_t>(std::to_chars(at, at + 12, number).ptr - at);
    }
    // A field quoted as AppendCsvField does; room for twice its size + 2.
    void Field(std::string_view text) {
        // In the worst case every character is a quote and doubles, plus the two enclosing quotes,
        // hence twice the size plus 2.
        const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
        if (std::none_of(text.begin(), text.end(), special)) {
            Put(text);
            return;
        }
        Put('"');
        for (char c : text) {
            Put(c);
            if (c == '"') {
                Put('"');
            }
        }
        Put('"');
    }
    // "YYYY-MM-DD HHMM" as MinutesText writes it; the date worked out once
    // a day, a log's lines being in time order.
    void Minutes(std::int64_t minutes) {
        // Floors toward negative infinity, so a minute before the epoch falls in the day before.
        // For example, -1 gives day -1 and ofDay 1439, which is 23:59.
        const std::int64_t day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
        // The date text is rebuilt only when the day changes. day_ starts at the smallest int64,
        // so the first call always builds it.
        if (day != day_) {
            const CivilTime t = CivilOfMinutes(minutes);
            // Years that do not fit four digits fall back to MinutesText, and the cache is left as
            // it was.
            if (t.year < 0 || t.year > 9999) {
                Put(MinutesText(minutes));
                return;
            }
            // Ten date characters and a space, with no terminator; it is written as a view of
            // exactly 11 bytes.
            const char date[11] = {
                static_cast<char>('0' + t.year / 1000),
                static_cast<char>('0' + t.year / 100 % 10),
                static_cast<char>('0' + t.year / 10 % 10),
                static_cast<char>('0' + t.year % 10),
                '-',
                static_cast<char>('0' + t.month / 10),
                static_cast<char>('0' + t.month % 10),
                '-',
                static_cast<char>('0' + t.day / 10),
                static_cast<char>('0' + t.day % 10),
                ' ',
            };
            std::memcpy(date_, date, sizeof date_);
            day_ = day;
        }
        const auto ofDay = static_cast<int>(minutes - day * 1440);
        const int hour = ofDay / 60, minute = ofDay % 60;
        Put(std::string_view(date_, sizeof date_));
        Put(static_cast<char>('0' + hour / 10));
        Put(static_cast<char>('0' + hour % 10));
        Put(static_cast<char>('0' + minute / 10));
        Put(static_cast<char>('0' + minute % 10));
    }

  private:
    std::string& out_;
    std::size_t used_;
    std::int64_t day_ = std::numeric_limits<std::int64_t>::min();
    char date_[11] = {};
};

} // namespace

// Rows stop at the shorter of the log's lines and its verdicts. Each row holds the station, line
// number, call, band, mode, time (empty when there is none), verdict name, detail, and the
// partner's line number. The partner's number appears only when the partner is another log's line
// and the reference resolves.
void AppendUbnCsvRows(std::string& csv, const std::vector<SubmittedLog>& logs, std::size_t l,
                      const LogResult& result) {
    const SubmittedLog& log = logs[l];
    const std::string station = CsvField(log.call);
    RowWriter row(csv);
    // This first reservation is a guess for the whole log; the reservation made for each row below
    // still guarantees that each row fits.
    row.Room(log.qsos.size() * 64); // about 50 bytes a row
    for (std::size_t i = 0; i < log.qsos.size() && i < result.verdicts.size(); ++i) {
        const RobotQso& qso = log.qsos[i];
        const QsoVerdict& verdict = result.verdicts[i];
        const std::string_view call = qso.call, band = qso.band, mode = qso.modeCode,
                               detail = verdict.detail;
        // Quoting at most doubles each text. Two numbers and the time fit in kNumbersAndTime, and
        // the last 32 bytes leave room for the commas, the verdict name and the line break.
        constexpr std::size_t kNumbersAndTime = 2 * 12 + 32;
        row.Room(station.size() + 2 * (call.size() + band.size() + mode.size() + detail.size()) +
                 kNumbersAndTime + 32);
        // The station's call is quoted once, before the loop, and reused for every row of the log.
        row.Put(station);
        row.Put(',');
        row.Number(qso.line);
        row.Put(',');
        row.Field(call);
        row.Put(',');
        row.Field(band);
        row.Put(',');
        row.Field(mode);
        row.Put(',');
        if (HasTime(qso)) { // a line whose time cannot be read has none
            row.Minutes(qso.minutes);
        }
        row.Put(',');
        row.Put(VerdictName(verdict.verdict));
        row.Put(',');
        row.Field(detail);
        row.Put(',');
        // A DUPE's partner is this log's own earlier line: the page shows it.
        if (PartnerIsAnotherLine(verdict.verdict)) {
            if (const RobotQso* partner = LineAt(logs, verdict.partner)) {
                row.Number(partner->line);
            }
        }
        row.Put('\n');
    }
}

// Quotes only when a comma, quote, CR or LF appears, doubling each quote: a"b becomes "a""b".
void AppendCsvField(std::string& out, std::string_view text) {
    // Fields are short and nearly never quoted: one plain pass over them.
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        out.append(text.data(), text.size());
        return;
    }
    out += '"';
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

std::string CsvField(std::string_view text) {
    std::string field;
    AppendCsvField(field, text);
    return field;
}

std::string StationFileBase(std::string_view call) {
    return CabrilloFileBase(call);
}

// The column order must match the fields AppendUbnCsvRows writes.
const std::string_view kUbnCsvHeader =
    "station,line,call,band,mode,time,verdict,detail,partner_line\n";

std::string UbnCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results) {
    std::string csv(kUbnCsvHeader);
    // Logs with no result, and results with no log, are skipped by stopping at the shorter vector.
    for (std::size_t i = 0; i < logs.size() && i < results.size(); ++i) {
        AppendUbnCsvRows(csv, logs, i, results[i]);
    }
    return csv;
}

std::string ClocksCsv(const std::vector<SubmittedLog>& logs,
                      const std::vector<LogResult>& results) {
    // One row per clock segment, in each log's order; a log with no segments adds no rows.
    std::string csv = "station,first_line,last_line,offset_minutes,partner_lines\n";
    for (std::size_t l = 0; l < logs.size() && l < results.size(); ++l) {
        for (const ClockSegment& segment : results[l].clock) {
            csv += CsvField(logs[l].call) + ',' + std::to_string(segment.firstLine) + ',' +
                   std::to_string(segment.lastLine) + ',' + std::to_string(segment.offsetMinutes) +
                   ',' + std::to_string(segment.partnerLines) + '\n';
        }
    }
    return csv;
}

std::vector<ResultRow> ResultRows(const std::vector<LogResult>& results) {
    std::vector<ResultRow> rows;
    rows.reserve(results.size());
    for (const LogResult& result : results) {
        // Each result becomes a row whose section is copied into an owned string, so the rows
        // outlive the results.
        rows.push_back({result.call, CategoryShown(result), result.qsos, result.confirmed,
                        result.credited, result.claimed, result.score,
                        std::string(RankingSection(result)), RankingRemarks(result)});
    }
    // Rows are sorted by section order, then by higher score, then by call. Equal scores are
    // therefore listed alphabetically, and pages number places in this order.
    std::sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
        if (a.section != b.section) {
            return SectionOrder(a.section) < SectionOrder(b.section);
        }
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.station < b.station;
    });
    return rows;
}

std::string ResultsCsv(const std::vector<ResultRow>& rows) {
    std::string csv = "station,category,qsos,confirmed,credited,claimed,score,remarks\n";
    for (const ResultRow& row : rows) {
        if (row.section == kChecklogSection) {
            continue; // listed on the page, never ranked
        }
        // Text fields are CSV-quoted; the counts and the score are plain numbers.
        csv += CsvField(row.station) + ',' + CsvField(row.category) + ',' +
               std::to_string(row.qsos) + ',' + std::to_string(row.confirmed) + ',' +
               std::to_string(row.credited) + ',' + CsvField(row.claimed) + ',' +
               std::to_string(row.score) + ',' + CsvField(row.remarks) + '\n';
    }
    return csv;
}

StationReport BuildStationReport(const CheckedContest& contest, std::size_t station,
                                 std::string_view logText) {
    // at() throws on a station index outside either vector.
    const SubmittedLog& log = contest.logs.at(station);
    const LogResult& result = contest.results.at(station);
    const std::vector<std::string_view> lines = LinesOf(logText);
    StationReport report;
    report.call = log.call;
    report.category = CategoryShown(result);
    report.remarks = RankingRemarks(result);
    report.section = std::string(RankingSection(result));
    report.claimed = result.claimed;
    report.qsos = static_cast<long long>(result.qsos);
    report.xQsos = static_cast<long long>(result.xQsos);
    report.confirmed = static_cast<long long>(result.confirmed);
    report.credited = static_cast<long long>(result.credited);
    report.score = result.score;
    report.clock = result.clock;
    report.clockCorrected = contest.rules.correctClock;
    // Counted by verdict, then listed by name for a stable order.
    long long counts[kVerdictCount] = {};
    for (std::size_t i = 0; i < result.verdicts.size(); ++i) {
        const QsoVerdict& verdict = result.verdicts[i];
        // Every verdict is counted and its penalty summed, even one past the end of the log's
        // lines, so the totals cover all verdicts.
        ++counts[static_cast<std::size_t>(verdict.verdict)];
        report.penalty += verdict.penalty;
        if (i >= log.qsos.size()) {
            continue;
        }
        const RobotQso& qso = log.qsos[i];
        // A credited line is listed only when it is worth noting; every line that lost credit is
        // listed.
        if (verdict.credited && !WorthNoting(qso, verdict)) {
            continue;
        }
        ReportLine line;
        line.line = qso.line;
        // The text is quoted from the submitted file by line number, and is empty when that line
        // cannot be found.
        line.text = std::string(LineText(lines, qso.line));
        line.verdict = verdict.verdict;
        line.credited = verdict.credited;
        line.penalty = verdict.penalty;
        line.call = qso.call;
        line.detail = verdict.detail;
        line.note = qso.note;
        line.evidence = EvidenceOf(contest, station, verdict, lines);
        report.lines.push_back(std::move(line));
    }
    // Through the map, the counts come out ordered by verdict name, and verdicts with no lines are
    // left out.
    std::map<std::string, long long> byVerdict;
    for (std::size_t v = 0; v < kVerdictCount; ++v) {
        if (counts[v] > 0) {
            byVerdict[VerdictName(static_cast<Verdict>(v))] = counts[v];
        }
    }
    report.byVerdict.assign(byVerdict.begin(), byVerdict.end());
    return report;
}

// Rows are written in this order: the report row (11 fields counting the kind), optional remarks
// and section rows, one row per verdict count, one per clock segment, then each line followed by
// its evidence rows. ParseReport relies on evidence coming right after its line.
std::string SerializeReport(const StationReport& report) {
    std::string out = "report";
    for (const std::string* text : {&report.call, &report.category, &report.claimed}) {
        AppendField(out, *text);
    }
    for (long long n : {report.qsos, report.xQsos, report.confirmed, report.credited, report.score,
                        report.penalty, static_cast<long long>(report.clockCorrected)}) {
        AppendField(out, std::to_string(n));
    }
    out += '\n';
    if (!report.remarks.empty()) {
        out += "remarks";
        AppendField(out, report.remarks);
        out += '\n';
    }
    if (!report.section.empty()) {
        out += "section";
        AppendField(out, report.section);
        out += '\n';
    }
    for (const auto& [name, count] : report.byVerdict) {
        out += "verdict";
        AppendField(out, name);
        AppendField(out, std::to_string(count));
        out += '\n';
    }
    for (const ClockSegment& segment : report.clock) {
        out += "clock";
        for (int n :
             {segment.firstLine, segment.lastLine, segment.offsetMinutes, segment.partnerLines}) {
            AppendField(out, std::to_string(n));
        }
        out += '\n';
    }
    for (const ReportLine& line : report.lines) {
        out += "line";
        AppendField(out, std::to_string(line.line));
        AppendField(out, VerdictName(line.verdict));
        AppendField(out, line.credited ? "1" : "0");
        AppendField(out, std::to_string(line.penalty));
        for (const std::string* text : {&line.call, &line.detail, &line.note, &line.text}) {
            AppendField(out, *text);
        }
        out += '\n';
        for (const ReportEvidence& evidence : line.evidence) {
            out += "evidence";
            AppendField(out, evidence.call);
            AppendField(out, std::to_string(evidence.line));
            AppendField(out, evidence.time);
            AppendField(out, evidence.text);
            out += '\n';
        }
    }
    return out;
}

// Rows may come in any order, except that evidence must follow a line. The whole text is rejected
// when any row has an unknown kind or a wrong field count, when evidence comes before any line, or
// when there is no report row. A final line break adds no empty row; an empty row in the middle is
// rejected.
std::optional<StationReport> ParseReport(std::string_view text) {
    StationReport report;
    bool head = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::vector<std::string> f = SplitRow(text.substr(at, end - at));
        at = end + 1;
        const std::string& kind = f[0];
        // If several report rows appear, the last one wins.
        if (kind == "report" && f.size() == 11) {
            report.call = f[1];
            report.category = f[2];
            report.claimed = f[3];
            report.qsos = Number(f[4]);
            report.xQsos = Number(f[5]);
            report.confirmed = Number(f[6]);
            report.credited = Number(f[7]);
            report.score = Number(f[8]);
            report.penalty = Number(f[9]);
            report.clockCorrected = f[10] == "1";
            head = true;
        } else if (kind == "remarks" && f.size() == 2) {
            report.remarks = f[1];
        } else if (kind == "section" && f.size() == 2) {
            report.section = f[1];
        } else if (kind == "verdict" && f.size() == 3) {
            report.byVerdict.emplace_back(f[1], Number(f[2]));
        } else if (kind == "clock" && f.size() == 5) {
            report.clock.push_back({static_cast<int>(Number(f[1])), static_cast<int>(Number(f[2])),
                                    static_cast<int>(Number(f[3])),
                                    static_cast<int>(Number(f[4]))});
        } else if (kind == "line" && f.size() == 9) {
            ReportLine line;
            line.line = static_cast<int>(Number(f[1]));
            // An unknown verdict name becomes REFUSED instead of rejecting the report.
            line.verdict = VerdictOfName(f[2]);
            line.credited = f[3] == "1";
            line.penalty = static_cast<int>(Number(f[4]));
            line.call = f[5];
            line.detail = f[6];
            line.note = f[7];
            line.text = f[8];
            report.lines.push_back(std::move(line));
        } else if (kind == "evidence" && f.size() == 5 && !report.lines.empty()) {
            report.lines.back().evidence.push_back(
                {f[1], static_cast<int>(Number(f[2])), f[3], f[4]});
        } else {
            return std::nullopt;
        }
    }
    if (!head) {
        return std::nullopt;
    }
    return report;
}

std::string UbnReport(const StationReport& report, Lang lang) {
    std::string lost;
    std::string noted;
    // Each line appended piece by piece to its list: a large log has thousands.
    for (const ReportLine& line : report.lines) {
        // Credited lines collect under the noted heading and all others under lost, keeping the
        // report's order within each.
        std::string& entry = line.credited ? noted : lost;
        const auto append = [&entry](std::initializer_list<std::string_view> pieces) {
            for (std::string_view piece : pieces) {
                entry.append(piece);
            }
        };
        append({Say(lang, Msg::kLineLabel, {std::to_string(line.line)}), ": ", line.text, "\n  ",
                VerdictName(line.verdict), ": ", WhyText(lang, line), "\n"});
        if (!line.note.empty()) {
            append({"  ", Say(lang, Msg::kReadAs, {line.note}), "\n"});
        }
        // MessageText returns a view here, used directly as a piece without copying.
        const std::string_view role = MessageText(lang, RoleOf(line.verdict));
        for (const ReportEvidence& evidence : line.evidence) {
            append({"  ", role, ", ", SourceText(lang, evidence), ":\n    ", evidence.text, "\n"});
        }
        const std::string none = NoneNear(lang, line);
        if (!none.empty()) {
            append({"  ", none, "\n"});
        }
    }
    // Each label is the message text followed by a colon.
    const auto label = [lang](Msg msg) { return std::string(MessageText(lang, msg)) + ":"; };
    std::string text = Say(lang, Msg::kReportTitle, {report.call}) + "\n";
    text += label(Msg::kCategoryLabel) + " " +
            CategoryHeading(lang, report.section, report.category) + "\n";
    if (!report.remarks.empty()) {
        text += label(Msg::kRemarksLabel) + " " + RemarksText(lang, report.remarks) + "\n";
    }
    text += label(Msg::kClockLabel);
    // With no segments, a single phrase stands on the same line as the label; otherwise each
    // segment gets a line of its own.
    if (report.clock.empty()) {
        text += " " + std::string(MessageText(lang, Msg::kClockNoError)) + "\n";
    } else {
        text += "\n";
        for (const ClockSegment& segment : report.clock) {
            text += "  " + SegmentText(lang, segment, report.clockCorrected) + "\n";
        }
    }
    // The lost heading always appears, with the none message when no line lost credit. The noted
    // heading appears only when there are noted lines.
    text += "\n" + label(Msg::kLostHeading) + "\n" +
            (lost.empty() ? std::string(MessageText(lang, Msg::kNone)) + "\n" : lost);
    if (!noted.empty()) {
        text += "\n" + label(Msg::kNotedHeading) + "\n" + noted;
    }
    text += "\n" + label(Msg::kTotalsLabel) + " " + Count(lang, report.qsos, Msg::kCountQsoLines) +
            ", " + Count(lang, report.xQsos, Msg::kCountXQsoLines) + ", " +
            Say(lang, Msg::kTotalsConfirmed, {std::to_string(report.confirmed)}) + ", " +
            Say(lang, Msg::kTotalsCredited, {std::to_string(report.credited)});
    // Verdict counts follow the totals in name order, as the names themselves, untranslated.
    for (const auto& [name, count] : report.byVerdict) {
        text += ", " + std::to_string(count) + " " + name;
    }
    text += "\n" + label(Msg::kPenaltyLabel) + " " +
            Say(lang, Msg::kPenaltyPoints, {std::to_string(report.penalty)}) + "\n";
    text += label(Msg::kClaimedScoreLabel) + " " +
            (report.claimed.empty() ? std::string(MessageText(lang, Msg::kNone)) : report.claimed) +
            "\n" + label(Msg::kFinalScoreLabel) + " " + std::to_string(report.score) + "\n";
    return text;
}

std::string StationPage(const StationReport& report, Lang lang, PageLinks links) {
    const auto say = [lang](Msg msg) { return Text(MessageText(lang, msg)); };
    std::string page = PageHead(lang, Text(Say(lang, Msg::kPageTitle, {report.call})));
    // The language-switch address is this station's web address whatever links are chosen;
    // TopLinks uses it only on web pages.
    page += TopLinks(lang, links,
                     "<a href=\"" + ResultsAddress(links) + "\">" + say(Msg::kAllResults) + "</a>",
                     "/ubn/" + StationFileBase(report.call));
    page += "<h1>" + Text(report.call) + "</h1>\n<p class=\"lead\">" +
            Text(CategoryHeading(lang, report.section, report.category)) + "</p>\n";
    if (!report.remarks.empty()) {
        page += "<p class=\"remarks\" id=\"remarks\">" + say(Msg::kRemarksLabel) + ": " +
                Text(RemarksText(lang, report.remarks)) + "</p>\n";
    }
    page += "<section><h2>" + say(Msg::kScoreHeading) + "</h2><table class=\"data\"><tbody>\n";
    // Values are inserted as given, so callers escape text themselves; numbers need no escaping.
    auto row = [&page](const std::string& name, const std::string& value) {
        page += "<tr><th>" + name + "</th><td class=\"n\">" + value + "</td></tr>\n";
    };
    row(say(Msg::kQsoLinesLabel), std::to_string(report.qsos));
    row(say(Msg::kXQsoLinesLabel), std::to_string(report.xQsos));
    row(say(Msg::kConfirmedLabel), std::to_string(report.confirmed));
    row(say(Msg::kCreditedLabel), std::to_string(report.credited));
    // Verdict names head their own rows and are escaped like any other text.
    for (const auto& [name, count] : report.byVerdict) {
        row(Text(name), std::to_string(count));
    }
    row(say(Msg::kPenaltyLabel), std::to_string(report.penalty));
    row(say(Msg::kClaimedScoreLabel),
        report.claimed.empty() ? say(Msg::kNone) : Text(report.claimed));
    row(say(Msg::kFinalScoreLabel), std::to_string(report.score));
    page += "</tbody></table></section>\n";
    page += "<section><h2>" + say(Msg::kClockLabel) + "</h2>\n";
    if (report.clock.empty()) {
        page += "<p class=\"lead\">" + say(Msg::kClockNoErrorSentence) + "</p>\n";
    } else {
        page += "<ul class=\"clock\">\n";
        for (const ClockSegment& segment : report.clock) {
            page += "<li>" + Text(SegmentText(lang, segment, report.clockCorrected)) + "</li>\n";
        }
        page += "</ul>\n";
    }
    page += "</section>\n";
    // Lost lines always get a section, with a none sentence when there are none. The noted section
    // appears only when it has cards.
    const std::string lost = LineCards(lang, report, false);
    page += "<section id=\"lost\"><h2>" + say(Msg::kLostHeading) + "</h2>\n" +
            (lost.empty() ? "<p class=\"lead\">" + say(Msg::kNoneSentence) + "</p>\n" : lost) +
            "</section>\n";
    const std::string noted = LineCards(lang, report, true);
    if (!noted.empty()) {
        page += "<section id=\"noted\"><h2>" + say(Msg::kNotedHeading) + "</h2>\n" + noted +
                "</section>\n";
    }
    return page + PageFoot(lang);
}

// rows must be grouped by section, as ResultRows sorts them. Each run of equal sections becomes
// its own table, with places numbered from 1 within it and no place for checklogs.
std::string ResultsPage(const std::vector<ResultRow>& rows, std::string_view checkedAt, Lang lang,
                        PageLinks links) {
    const auto say = [lang](Msg msg) { return Text(MessageText(lang, msg)); };
    std::string page = PageHead(lang, say(Msg::kResultsTitle));
    page += TopLinks(lang, links, "", "/results");
    page += "<h1>" + say(Msg::kResultsTitle) + "</h1>\n<p class=\"lead\">" +
            Text(Say(lang, Msg::kResultsLead,
                     {Count(lang, static_cast<long long>(rows.size()), Msg::kCountLogs)}));
    // The check time is shown only when one is given.
    if (!checkedAt.empty()) {
        page +=
            " <span id=\"checked-at\">" + Text(Say(lang, Msg::kCheckedAt, {checkedAt})) + "</span>";
    }
    page += "</p>\n";
    const std::string place = say(Msg::kPlaceLabel), call = say(Msg::kCallLabel),
                      qsos = say(Msg::kQsoLinesLabel), confirmed = say(Msg::kConfirmedLabel),
                      credited = say(Msg::kCreditedLabel), claimed = say(Msg::kClaimedLabel),
                      score = say(Msg::kScoreLabel);
    const auto cell = [](const std::string& label, const std::string& html) {
        return "<td class=\"n\" data-label=\"" + label + "\">" + html + "</td>";
    };
    for (std::size_t at = 0; at < rows.size();) {
        // The section is copied because at moves on in the inner loop; the category is the first
        // row's, naming the whole table.
        const std::string section = rows[at].section;
        const std::string& category = rows[at].category;
        const bool other = section == kOtherSection, checklogs = section == kChecklogSection;
        // The other-categories and checklog sections have fixed headings; any other section is
        // named by its category.
        page += "<section><h2>" +
                (other       ? say(Msg::kOtherCategories)
                 : checklogs ? say(Msg::kChecklogs)
                             : Text(CategoryHeading(lang, section, category))) +
                "</h2>\n<table class=\"data results\"><thead><tr><th class=\"n\">" + place +
                "</th><th>" + call + "</th><th class=\"n\">" + qsos + "</th><th class=\"n\">" +
                confirmed + "</th><th class=\"n\">" + credited + "</th><th class=\"n\">" + claimed +
                "</th><th class=\"n\">" + score + "</th></tr></thead>\n<tbody>\n";
        for (int n = 1; at < rows.size() && rows[at].section == section; ++at, ++n) {
            const ResultRow& row = rows[at];
            // Among the other categories each log's own shows beneath its call, as do remarks.
            std::string below;
            // In the other-categories table, each row shows its own category beneath the call, or
            // the no-category message when it has none.
            if (other) {
                below +=
                    "<div class=\"note\">" +
                    Text(row.category.empty() ? std::string(MessageText(lang, Msg::kNoCategory))
                                              : row.category) +
                    "</div>";
            }
            if (!row.remarks.empty()) {
                below += "<div class=\"note remarks\">" + Text(RemarksText(lang, row.remarks)) +
                         "</div>";
            }
            // Checklogs get an empty place cell; every other row gets its running number n within
            // the section.
            page += "<tr>" + cell(place, checklogs ? std::string() : std::to_string(n)) +
                    "<td data-label=\"" + call + "\"><a href=\"" +
                    Text(StationAddress(row.station, links)) + "\">" + Text(row.station) + "</a>" +
                    below + "</td>" + cell(qsos, std::to_string(row.qsos)) +
                    cell(confirmed, std::to_string(row.confirmed)) +
                    cell(credited, std::to_string(row.credited)) +
                    cell(claimed, Text(row.claimed)) + cell(score, std::to_string(row.score)) +
                    "</tr>\n";
        }
        page += "</tbody></table></section>\n";
    }
    return page + PageFoot(lang);
}

// Links to the same address with ?lang= set to the other language, its name written in that
// language.
std::string LanguageSwitch(Lang lang, std::string_view address) {
    const Lang other = lang == Lang::kRu ? Lang::kEn : Lang::kRu;
    return std::string("<a class=\"lang\" id=\"lang-switch\" href=\"") + Text(address) +
           "?lang=" + LangCode(other) + "\" hreflang=\"" + LangCode(other) + "\" lang=\"" +
           LangCode(other) + "\">" + Text(MessageText(other, Msg::kLanguageName)) + "</a>";
}

// The current UTC time as YYYY-MM-DD HH:MM:SS. A non-empty SOURCE_DATE_EPOCH replaces the current
// time, so repeated runs produce the same text.
std::string CheckTime() {
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != 0) {
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    }
    std::tm utc{};
    // gmtime_r fills the caller's struct instead of a shared static one, so concurrent calls do
    // not overwrite each other.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

} // namespace stats::robot
