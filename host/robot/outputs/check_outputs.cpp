#include "host/robot/outputs/check_outputs.h"

#include <algorithm>
#include <map>

#include "base/file_names.h"
#include "host/html/html_escape.h"
#include "host/logs/text_encoding.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

// Every participant's text reaches a page through this one function.
std::string Text(std::string_view participantText) {
    // The texts of logs reach here decoded; a category stored before logs
    // were decoded may still be the Windows-1251 the module writes.
    return logs::IsUtf8(participantText) ? Html(participantText) : HtmlCp1251(participantText);
}

// The lines of a submitted file, line breaks taken off; [0] is line 1.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::string_view LineText(const std::vector<std::string_view>& lines, int number) {
    return number >= 1 && static_cast<std::size_t>(number) <= lines.size()
               ? lines[static_cast<std::size_t>(number) - 1]
               : std::string_view();
}

// What a verdict means for the one who reads the report, with its evidence.
// The check's detail is a phrase, except for BUSTED (the call really worked)
// and BAD-EXCHANGE (the exchange the other station logged as sent).
std::string Evidence(const RobotQso& qso, const QsoVerdict& verdict) {
    const std::string& detail = verdict.detail;
    const std::string credit = verdict.credited ? "; credited" : "; not credited";
    switch (verdict.verdict) {
    case Verdict::kOk:
        return detail.empty() ? std::string("confirmed")
                              : "confirmed; the other station's error: " + detail;
    case Verdict::kDupe:
        return detail.empty() ? "a repeat within the round" : detail;
    case Verdict::kBadExchange:
        return "the other station logged as sent " + detail;
    case Verdict::kBusted:
        return "the station worked was " + detail;
    case Verdict::kXQso: // "X-QSO: not scored", never listed as UNIQUE
        return "not scored";
    case Verdict::kNil:
        return detail.empty() ? "not in the log of " + qso.call : detail;
    case Verdict::kUnique:
        return qso.call + " sent no log and appears in no other log" + credit;
    case Verdict::kNoLog:
        return qso.call + " sent no log" + credit;
    case Verdict::kRefused:
        return detail;
    case Verdict::kOut:
        return detail.empty() ? "outside the contest period" : detail;
    }
    return detail;
}

// A QSO line of the contest by its reference; null when there is none.
const RobotQso* LineAt(const std::vector<SubmittedLog>& logs, const LineRef& ref) {
    if (ref.Empty() || ref.log >= logs.size() || ref.qso >= logs[ref.log].qsos.size()) {
        return nullptr;
    }
    return &logs[ref.log].qsos[ref.qso];
}

// The verdicts whose partner is the other log's line: the one matched, or
// the real partner's.
bool PartnerIsAnotherLine(Verdict verdict) {
    return verdict == Verdict::kOk || verdict == Verdict::kBadExchange ||
           verdict == Verdict::kXQso || verdict == Verdict::kBusted;
}

// Whether the reader found the line's time.
bool HasTime(const RobotQso& qso) {
    return qso.minutes != kNoTime && qso.minutes != 0;
}

std::string TimeText(const RobotQso& qso) {
    return HasTime(qso) ? MinutesText(qso.minutes) : std::string("no time");
}

// Another log's line as its fields were read, in Cabrillo's order: its
// text as submitted is in a file this report does not read.
std::string RenderedLine(const SubmittedLog& log, const RobotQso& qso) {
    return (qso.xQso ? "X-QSO: " : "QSO: ") + std::to_string(qso.freqKhz) + ' ' + qso.modeCode +
           ' ' + TimeText(qso) + ' ' + log.call + ' ' + qso.rstSent + ' ' + qso.exchSent + ' ' +
           qso.call + ' ' + qso.rstRcvd + ' ' + qso.exchRcvd;
}

// One line shown as evidence beneath a station's own line.
struct EvidenceLine {
    std::string role;   // "the real partner's line"
    std::string source; // "R3ABC line 15, 2024-02-18 0906": its log's call, number, time
    std::string text;   // the line
};

// The lines that show why a verdict was given, and what to say when the
// other log holds none (NIL).
struct EvidenceLines {
    std::vector<EvidenceLine> lines;
    std::string none;
};

const char* RoleOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::kBusted:
        return "the real partner's line";
    case Verdict::kBadExchange:
        return "the line it matched";
    case Verdict::kDupe:
        return "the earlier line";
    case Verdict::kNil:
        return "a line near in time";
    default:
        return "the partner's line";
    }
}

EvidenceLines EvidenceOf(const CheckedContest& contest, std::size_t station, const RobotQso& qso,
                         const QsoVerdict& verdict, const std::vector<std::string_view>& ownLines) {
    EvidenceLines evidence;
    auto add = [&](const LineRef& ref) {
        const RobotQso* other = LineAt(contest.logs, ref);
        if (other == nullptr) {
            return;
        }
        const SubmittedLog& log = contest.logs[ref.log];
        // This log's own earlier line (DUPE) is shown as submitted.
        const std::string_view own =
            ref.log == station ? LineText(ownLines, other->line) : std::string_view();
        evidence.lines.push_back(
            {RoleOf(verdict.verdict),
             log.call + " line " + std::to_string(other->line) + ", " + TimeText(*other),
             own.empty() ? RenderedLine(log, *other) : std::string(own)});
    };
    if (verdict.verdict == Verdict::kNil) {
        for (const LineRef& ref : verdict.nearest) {
            add(ref);
        }
        if (evidence.lines.empty()) {
            evidence.none = "in the log of " + qso.call + ": no line within 30 minutes";
        }
    } else if (PartnerIsAnotherLine(verdict.verdict) || verdict.verdict == Verdict::kDupe) {
        add(verdict.partner);
    }
    return evidence;
}

// A clock segment as the report states it.
std::string SegmentText(const ClockSegment& segment, bool corrected) {
    const int amount = segment.offsetMinutes < 0 ? -segment.offsetMinutes : segment.offsetMinutes;
    return "lines " + std::to_string(segment.firstLine) + " to " +
           std::to_string(segment.lastLine) + ": the log's time " + std::to_string(amount) +
           (amount == 1 ? " minute " : " minutes ") +
           (segment.offsetMinutes < 0 ? "behind" : "ahead of") + " its partners', shown by " +
           std::to_string(segment.partnerLines) +
           (segment.partnerLines == 1 ? " partner line; " : " partner lines; ") +
           (corrected ? "corrected" : "not corrected (correct_clock = no)");
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "YYYY-MM-DD HHMM", as MinutesText writes it, appended without a
// formatting call: ubn.csv has one a row.
void AppendMinutesText(std::string& out, std::int64_t minutes) {
    const CivilTime t = CivilOfMinutes(minutes);
    if (t.year < 0 || t.year > 9999) {
        out += MinutesText(minutes);
        return;
    }
    char text[15] = {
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
        static_cast<char>('0' + t.hour / 10),
        static_cast<char>('0' + t.hour % 10),
        static_cast<char>('0' + t.minute / 10),
        static_cast<char>('0' + t.minute % 10),
    };
    out.append(text, sizeof text);
}

// A line worth showing although it counted: unique calls, the other
// station's errors and what the reader noted.
bool WorthNoting(const RobotQso& qso, const QsoVerdict& verdict) {
    return verdict.verdict != Verdict::kOk || !verdict.detail.empty() || !qso.note.empty();
}

struct Totals {
    std::map<std::string, int> byVerdict; // by name, for a stable order
    int penalty = 0;
};

Totals TotalsOf(const LogResult& result) {
    Totals totals;
    for (const QsoVerdict& verdict : result.verdicts) {
        ++totals.byVerdict[VerdictName(verdict.verdict)];
        totals.penalty += verdict.penalty;
    }
    return totals;
}

std::string ResultsAddress(PageLinks links) {
    return links == PageLinks::kFiles ? "../results.html" : "/results";
}

std::string StationAddress(const std::string& call, PageLinks links) {
    return links == PageLinks::kFiles ? "ubn/" + StationFileBase(call) + ".html"
                                      : "/ubn/" + StationFileBase(call);
}

const char* kStyle = R"css(
:root { --ink: #1d2733; --muted: #5b6776; --line: #d8dee6; --paper: #ffffff; --page: #f3f5f8;
  --bad: #b3261e; --good: #1e7a3c; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--page); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }
main { max-width: 1100px; margin: 0 auto; padding: 22px 18px 40px; }
h1 { margin: 0 0 4px; font-size: 24px; }
h2 { margin: 0 0 8px; font-size: 18px; }
.lead { margin: 0 0 12px; color: var(--muted); }
section { margin: 14px 0 0; padding: 18px 22px; border: 1px solid var(--line); border-radius: 12px;
  background: var(--paper); overflow-x: auto; }
table { border-collapse: collapse; }
.data th, .data td { padding: 5px 10px; border-bottom: 1px solid var(--line); text-align: left;
  vertical-align: top; }
.data thead th { border-bottom: 2px solid var(--line); color: var(--muted); font-size: 12px;
  font-weight: 600; white-space: nowrap; }
.data .n { text-align: right; }
.data code { white-space: pre; font-size: 12px; }
.verdict { font-weight: 700; white-space: nowrap; }
.verdict.lost { color: var(--bad); }
.verdict.kept { color: var(--good); }
.other { margin: 4px 0 0 14px; color: var(--muted); font-size: 12px; }
.note { margin: 4px 0 0; color: var(--muted); font-size: 12px; }
.clock { margin: 0; padding-left: 20px; }
a { color: #1a56a8; }
footer { margin: 18px 0 0; color: var(--muted); font-size: 12px; }
)css";

std::string PageHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
           title + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
}

const char* kPageFoot = "<footer>Written by stats-robot from the submitted logs, scored by the "
                        "contest's rules.</footer>\n</main>\n</body>\n</html>\n";

// The lines the evidence shows, beneath a station's own line on its page.
std::string EvidenceHtml(const EvidenceLines& evidence) {
    std::string html;
    for (const EvidenceLine& line : evidence.lines) {
        html += "<div class=\"other\">" + Text(line.role) + ": " + Text(line.source) +
                "<br/><code>" + Text(line.text) + "</code></div>";
    }
    if (!evidence.none.empty()) {
        html += "<div class=\"other\">" + Text(evidence.none) + "</div>";
    }
    return html;
}

std::string VerdictRows(const CheckedContest& contest, std::size_t station,
                        const std::vector<std::string_view>& lines, bool counted) {
    const SubmittedLog& log = contest.logs[station];
    const LogResult& result = contest.results[station];
    std::string rows;
    for (std::size_t i = 0; i < log.qsos.size() && i < result.verdicts.size(); ++i) {
        const QsoVerdict& verdict = result.verdicts[i];
        const RobotQso& qso = log.qsos[i];
        if (verdict.credited != counted || (counted && !WorthNoting(qso, verdict))) {
            continue;
        }
        std::string evidence = Text(Evidence(qso, verdict));
        if (verdict.penalty != 0) {
            evidence += " (penalty " + std::to_string(verdict.penalty) + ")";
        }
        if (!qso.note.empty()) {
            evidence += "<div class=\"note\">Read as: " + Text(qso.note) + "</div>";
        }
        rows += "<tr><td class=\"n\">" + std::to_string(qso.line) + "</td><td><code>" +
                Text(LineText(lines, qso.line)) + "</code>" +
                EvidenceHtml(EvidenceOf(contest, station, qso, verdict, lines)) +
                "</td><td class=\"verdict " + (counted ? "kept" : "lost") + "\">" +
                VerdictName(verdict.verdict) + "</td><td>" + evidence + "</td></tr>\n";
    }
    return rows;
}

std::string VerdictTable(const std::string& rows) {
    return "<table class=\"data\"><thead><tr><th class=\"n\">Line</th><th>QSO line as "
           "submitted, and the other line that shows the verdict</th><th>Verdict</th>"
           "<th>Evidence</th></tr></thead>\n<tbody>\n" +
           rows + "</tbody></table>\n";
}

// A log's rows of ubn.csv.
void AppendUbnRows(std::string& csv, const std::vector<SubmittedLog>& logs, std::size_t l,
                   const LogResult& result) {
    const SubmittedLog& log = logs[l];
    const std::string station = CsvField(log.call);
    for (std::size_t i = 0; i < log.qsos.size() && i < result.verdicts.size(); ++i) {
        const RobotQso& qso = log.qsos[i];
        const QsoVerdict& verdict = result.verdicts[i];
        csv += station;
        csv += ',';
        csv += std::to_string(qso.line);
        csv += ',';
        AppendCsvField(csv, qso.call);
        csv += ',';
        AppendCsvField(csv, qso.band);
        csv += ',';
        AppendCsvField(csv, qso.modeCode);
        csv += ',';
        if (HasTime(qso)) { // a line whose time cannot be read has none
            AppendMinutesText(csv, qso.minutes);
        }
        csv += ',';
        csv += VerdictName(verdict.verdict);
        csv += ',';
        AppendCsvField(csv, verdict.detail);
        csv += ',';
        // A DUPE's partner is this log's own earlier line: the page shows it.
        if (PartnerIsAnotherLine(verdict.verdict)) {
            if (const RobotQso* partner = LineAt(logs, verdict.partner)) {
                csv += std::to_string(partner->line);
            }
        }
        csv += '\n';
    }
}

} // namespace

void AppendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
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

std::string UbnCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results) {
    // Two million rows for a large contest: rendered with no stream and no
    // formatting call per row, a batch of logs at a time, each log's rows
    // on their own (in parallel), then appended to one reserved text, so
    // that only a batch's rows are ever held twice.
    const std::size_t count = std::min(logs.size(), results.size());
    std::size_t lines = 0;
    for (std::size_t l = 0; l < count; ++l) {
        lines += logs[l].qsos.size();
    }
    std::string csv = "station,line,call,band,mode,time,verdict,detail,partner_line\n";
    csv.reserve(csv.size() + lines * 68);
    constexpr std::size_t kBatch = 64;
    std::vector<std::string> parts(kBatch);
    for (std::size_t first = 0; first < count; first += kBatch) {
        const std::size_t size = std::min(kBatch, count - first);
        ParallelFor(size, [&](std::size_t k) {
            parts[k].clear();
            AppendUbnRows(parts[k], logs, first + k, results[first + k]);
        });
        for (std::size_t k = 0; k < size; ++k) {
            csv += parts[k];
        }
    }
    return csv;
}

std::string ClocksCsv(const std::vector<SubmittedLog>& logs,
                      const std::vector<LogResult>& results) {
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
        rows.push_back({result.call, result.category, result.qsos, result.confirmed,
                        result.credited, result.claimed, result.score});
    }
    std::sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
        if (a.category != b.category) {
            return a.category < b.category;
        }
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.station < b.station;
    });
    return rows;
}

std::string ResultsCsv(const std::vector<ResultRow>& rows) {
    std::string csv = "station,category,qsos,confirmed,credited,claimed,score\n";
    for (const ResultRow& row : rows) {
        csv += CsvField(row.station) + ',' + CsvField(row.category) + ',' +
               std::to_string(row.qsos) + ',' + std::to_string(row.confirmed) + ',' +
               std::to_string(row.credited) + ',' + CsvField(row.claimed) + ',' +
               std::to_string(row.score) + '\n';
    }
    return csv;
}

std::string UbnReport(const CheckedContest& contest, std::size_t station,
                      std::string_view logText) {
    const SubmittedLog& log = contest.logs.at(station);
    const LogResult& result = contest.results.at(station);
    const std::vector<std::string_view> lines = LinesOf(logText);
    std::string lost;
    std::string noted;
    for (std::size_t i = 0; i < log.qsos.size() && i < result.verdicts.size(); ++i) {
        const QsoVerdict& verdict = result.verdicts[i];
        const RobotQso& qso = log.qsos[i];
        if (verdict.credited && !WorthNoting(qso, verdict)) {
            continue;
        }
        std::string entry = "line " + std::to_string(qso.line) + ": " +
                            std::string(LineText(lines, qso.line)) + "\n  " +
                            VerdictName(verdict.verdict) + ": " + Evidence(qso, verdict);
        if (verdict.penalty != 0) {
            entry += " (penalty " + std::to_string(verdict.penalty) + ")";
        }
        entry += "\n";
        if (!qso.note.empty()) {
            entry += "  read as: " + qso.note + "\n";
        }
        const EvidenceLines evidence = EvidenceOf(contest, station, qso, verdict, lines);
        for (const EvidenceLine& line : evidence.lines) {
            entry += "  " + line.role + ", " + line.source + ":\n    " + line.text + "\n";
        }
        if (!evidence.none.empty()) {
            entry += "  " + evidence.none + "\n";
        }
        (verdict.credited ? noted : lost) += entry;
    }
    const Totals totals = TotalsOf(result);
    std::string report = "UBN report of " + log.call + "\n";
    report += "Category: " + result.category + "\n";
    report += "Clock:";
    if (result.clock.empty()) {
        report += " no error found\n";
    } else {
        report += "\n";
        for (const ClockSegment& segment : result.clock) {
            report += "  " + SegmentText(segment, contest.rules.correctClock) + "\n";
        }
    }
    report += "\nQSO lines that did not count:\n" + (lost.empty() ? "none\n" : lost);
    if (!noted.empty()) {
        report += "\nQSO lines that counted, for your information:\n" + noted;
    }
    report += "\nTotals: " + Counted(result.qsos, "QSO line", "QSO lines") + ", " +
              Counted(result.xQsos, "X-QSO line", "X-QSO lines") + ", " +
              std::to_string(result.confirmed) + " confirmed, " + std::to_string(result.credited) +
              " credited";
    for (const auto& [name, count] : totals.byVerdict) {
        report += ", " + std::to_string(count) + " " + name;
    }
    report += "\nPenalty: " + std::to_string(totals.penalty) + " points\n";
    report += "Claimed score: " + (result.claimed.empty() ? std::string("none") : result.claimed) +
              "\nFinal score: " + std::to_string(result.score) + "\n";
    return report;
}

std::string StationPage(const CheckedContest& contest, std::size_t station,
                        std::string_view logText, PageLinks links) {
    const SubmittedLog& log = contest.logs.at(station);
    const LogResult& result = contest.results.at(station);
    const std::vector<std::string_view> lines = LinesOf(logText);
    const Totals totals = TotalsOf(result);
    std::string page = PageHead(Text(log.call) + " UBN report");
    page += "<p><a href=\"" + ResultsAddress(links) + "\">All results</a></p>\n";
    page += "<h1>" + Text(log.call) + "</h1>\n<p class=\"lead\">" +
            Text(result.category.empty() ? "no category" : result.category) + ".</p>\n";
    page += "<section><h2>Score</h2><table class=\"data\"><tbody>\n";
    auto row = [&page](const std::string& name, const std::string& value) {
        page += "<tr><th>" + name + "</th><td class=\"n\">" + value + "</td></tr>\n";
    };
    row("QSO lines", std::to_string(result.qsos));
    row("X-QSO lines", std::to_string(result.xQsos));
    row("Confirmed", std::to_string(result.confirmed));
    row("Credited", std::to_string(result.credited));
    for (const auto& [name, count] : totals.byVerdict) {
        row(name, std::to_string(count));
    }
    row("Penalty", std::to_string(totals.penalty));
    row("Claimed score", Text(result.claimed.empty() ? "none" : result.claimed));
    row("Final score", std::to_string(result.score));
    page += "</tbody></table></section>\n";
    page += "<section><h2>Clock</h2>\n";
    if (result.clock.empty()) {
        page += "<p class=\"lead\">No clock error found.</p>\n";
    } else {
        page += "<ul class=\"clock\">\n";
        for (const ClockSegment& segment : result.clock) {
            page += "<li>" + Text(SegmentText(segment, contest.rules.correctClock)) + "</li>\n";
        }
        page += "</ul>\n";
    }
    page += "</section>\n";
    const std::string lost = VerdictRows(contest, station, lines, false);
    page += "<section><h2>QSO lines that did not count</h2>\n" +
            (lost.empty() ? std::string("<p class=\"lead\">None.</p>\n") : VerdictTable(lost)) +
            "</section>\n";
    const std::string noted = VerdictRows(contest, station, lines, true);
    if (!noted.empty()) {
        page += "<section><h2>QSO lines that counted, for your information</h2>\n" +
                VerdictTable(noted) + "</section>\n";
    }
    return page + kPageFoot;
}

std::string ResultsPage(const std::vector<ResultRow>& rows, PageLinks links) {
    std::string page = PageHead("Results");
    page += "<h1>Results</h1>\n<p class=\"lead\">" + std::to_string(rows.size()) +
            (rows.size() == 1 ? " log" : " logs") +
            " checked. Each call leads to its UBN report. Confirmed: the QSO lines the other "
            "log confirmed; credited: the lines the score uses.</p>\n";
    for (std::size_t at = 0; at < rows.size();) {
        const std::string& category = rows[at].category;
        page += "<section><h2>" + Text(category.empty() ? "No category" : category) +
                "</h2>\n<table class=\"data\"><thead><tr><th class=\"n\">Place</th><th>Call</th>"
                "<th class=\"n\">QSO lines</th><th class=\"n\">Confirmed</th><th class=\"n\">"
                "Credited</th><th class=\"n\">Claimed</th><th class=\"n\">Score</th></tr></thead>"
                "\n<tbody>\n";
        for (int place = 1; at < rows.size() && rows[at].category == category; ++at, ++place) {
            const ResultRow& row = rows[at];
            page += "<tr><td class=\"n\">" + std::to_string(place) + "</td><td><a href=\"" +
                    Text(StationAddress(row.station, links)) + "\">" + Text(row.station) +
                    "</a></td><td class=\"n\">" + std::to_string(row.qsos) +
                    "</td><td class=\"n\">" + std::to_string(row.confirmed) +
                    "</td><td class=\"n\">" + std::to_string(row.credited) +
                    "</td><td class=\"n\">" + Text(row.claimed) + "</td><td class=\"n\">" +
                    std::to_string(row.score) + "</td></tr>\n";
        }
        page += "</tbody></table></section>\n";
    }
    return page + kPageFoot;
}

} // namespace stats::robot
