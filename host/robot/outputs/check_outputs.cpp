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
    case Verdict::kXQso:
        return "X-QSO, not scored";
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

std::string OffsetText(int minutes) {
    if (minutes == 0) {
        return "none";
    }
    return (minutes > 0 ? "+" : "") + std::to_string(minutes) +
           (minutes == 1 || minutes == -1 ? " minute" : " minutes");
}

// A line worth showing although it counted: unique calls and the other
// station's errors.
bool WorthNoting(const QsoVerdict& verdict) {
    return verdict.verdict != Verdict::kOk || !verdict.detail.empty();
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

std::string VerdictRows(const SubmittedLog& log, const LogResult& result,
                        const std::vector<std::string_view>& lines, bool counted) {
    std::string rows;
    for (std::size_t i = 0; i < log.qsos.size() && i < result.verdicts.size(); ++i) {
        const QsoVerdict& verdict = result.verdicts[i];
        if (verdict.credited != counted || (counted && !WorthNoting(verdict))) {
            continue;
        }
        const RobotQso& qso = log.qsos[i];
        rows += "<tr><td class=\"n\">" + std::to_string(qso.line) + "</td><td><code>" +
                Text(LineText(lines, qso.line)) + "</code></td><td class=\"verdict " +
                (counted ? "kept" : "lost") + "\">" + VerdictName(verdict.verdict) + "</td><td>" +
                Text(Evidence(qso, verdict)) + "</td></tr>\n";
    }
    return rows;
}

std::string VerdictTable(const std::string& rows) {
    return "<table class=\"data\"><thead><tr><th class=\"n\">Line</th><th>QSO line as "
           "submitted</th><th>Verdict</th><th>Evidence</th></tr></thead>\n<tbody>\n" +
           rows + "</tbody></table>\n";
}

// A log's rows of ubn.csv.
void AppendUbnRows(std::string& csv, const SubmittedLog& log, const LogResult& result) {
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
        if (qso.minutes != 0) { // a line whose time cannot be read has none
            AppendMinutesText(csv, qso.minutes);
        }
        csv += ',';
        csv += VerdictName(verdict.verdict);
        csv += ',';
        AppendCsvField(csv, verdict.detail);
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
    std::string csv = "station,line,call,band,mode,time,verdict,detail\n";
    csv.reserve(csv.size() + lines * 64);
    constexpr std::size_t kBatch = 64;
    std::vector<std::string> parts(kBatch);
    for (std::size_t first = 0; first < count; first += kBatch) {
        const std::size_t size = std::min(kBatch, count - first);
        ParallelFor(size, [&](std::size_t k) {
            parts[k].clear();
            AppendUbnRows(parts[k], logs[first + k], results[first + k]);
        });
        for (std::size_t k = 0; k < size; ++k) {
            csv += parts[k];
        }
    }
    return csv;
}

std::vector<ResultRow> ResultRows(const std::vector<LogResult>& results) {
    std::vector<ResultRow> rows;
    rows.reserve(results.size());
    for (const LogResult& result : results) {
        rows.push_back({result.call, result.category, result.qsos, result.confirmed, result.claimed,
                        result.score});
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
    std::string csv = "station,category,qsos,confirmed,claimed,score\n";
    for (const ResultRow& row : rows) {
        csv += CsvField(row.station) + ',' + CsvField(row.category) + ',' +
               std::to_string(row.qsos) + ',' + std::to_string(row.confirmed) + ',' +
               CsvField(row.claimed) + ',' + std::to_string(row.score) + '\n';
    }
    return csv;
}

std::string UbnReport(const SubmittedLog& log, const LogResult& result, std::string_view logText) {
    const std::vector<std::string_view> lines = LinesOf(logText);
    std::string lost;
    std::string noted;
    for (std::size_t i = 0; i < log.qsos.size() && i < result.verdicts.size(); ++i) {
        const QsoVerdict& verdict = result.verdicts[i];
        if (verdict.credited && !WorthNoting(verdict)) {
            continue;
        }
        const RobotQso& qso = log.qsos[i];
        std::string entry = "line " + std::to_string(qso.line) + ": " +
                            std::string(LineText(lines, qso.line)) + "\n  " +
                            VerdictName(verdict.verdict) + ": " + Evidence(qso, verdict);
        if (verdict.penalty != 0) {
            entry += " (penalty " + std::to_string(verdict.penalty) + ")";
        }
        (verdict.credited ? noted : lost) += entry + "\n";
    }
    const Totals totals = TotalsOf(result);
    std::string report = "UBN report of " + log.call + "\n";
    report += "Category: " + result.category + "\n";
    report += "Clock offset found for this log: " +
              OffsetText(result.clock.empty() ? 0 : result.clock.front().offsetMinutes) + "\n\n";
    report += "QSO lines that did not count:\n" + (lost.empty() ? "none\n" : lost);
    if (!noted.empty()) {
        report += "\nQSO lines that counted, for your information:\n" + noted;
    }
    report += "\nTotals: " + std::to_string(result.qsos) + " QSO lines, " +
              std::to_string(result.confirmed) + " confirmed";
    for (const auto& [name, count] : totals.byVerdict) {
        report += ", " + std::to_string(count) + " " + name;
    }
    report += "\nPenalty: " + std::to_string(totals.penalty) + " points\n";
    report += "Claimed score: " + (result.claimed.empty() ? std::string("none") : result.claimed) +
              "\nFinal score: " + std::to_string(result.score) + "\n";
    return report;
}

std::string StationPage(const SubmittedLog& log, const LogResult& result, std::string_view logText,
                        PageLinks links) {
    const std::vector<std::string_view> lines = LinesOf(logText);
    const Totals totals = TotalsOf(result);
    std::string page = PageHead(Text(log.call) + " UBN report");
    page += "<p><a href=\"" + ResultsAddress(links) + "\">All results</a></p>\n";
    page += "<h1>" + Text(log.call) + "</h1>\n<p class=\"lead\">" +
            Text(result.category.empty() ? "no category" : result.category) +
            ". Clock offset found for this log: " +
            OffsetText(result.clock.empty() ? 0 : result.clock.front().offsetMinutes) + ".</p>\n";
    page += "<section><h2>Score</h2><table class=\"data\"><tbody>\n";
    page += "<tr><th>QSO lines</th><td class=\"n\">" + std::to_string(result.qsos) + "</td></tr>\n";
    page += "<tr><th>Confirmed</th><td class=\"n\">" + std::to_string(result.confirmed) +
            "</td></tr>\n";
    for (const auto& [name, count] : totals.byVerdict) {
        page +=
            "<tr><th>" + name + "</th><td class=\"n\">" + std::to_string(count) + "</td></tr>\n";
    }
    page +=
        "<tr><th>Penalty</th><td class=\"n\">" + std::to_string(totals.penalty) + "</td></tr>\n";
    page += "<tr><th>Claimed score</th><td class=\"n\">" +
            Text(result.claimed.empty() ? "none" : result.claimed) + "</td></tr>\n";
    page += "<tr><th>Final score</th><td class=\"n\">" + std::to_string(result.score) +
            "</td></tr>\n</tbody></table></section>\n";
    const std::string lost = VerdictRows(log, result, lines, false);
    page += "<section><h2>QSO lines that did not count</h2>\n" +
            (lost.empty() ? std::string("<p class=\"lead\">None.</p>\n") : VerdictTable(lost)) +
            "</section>\n";
    const std::string noted = VerdictRows(log, result, lines, true);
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
            " checked. Each call leads to its UBN report.</p>\n";
    for (std::size_t at = 0; at < rows.size();) {
        const std::string& category = rows[at].category;
        page += "<section><h2>" + Text(category.empty() ? "No category" : category) +
                "</h2>\n<table class=\"data\"><thead><tr><th class=\"n\">Place</th><th>Call</th>"
                "<th class=\"n\">QSO lines</th><th class=\"n\">Confirmed</th><th class=\"n\">"
                "Claimed</th><th class=\"n\">Score</th></tr></thead>\n<tbody>\n";
        for (int place = 1; at < rows.size() && rows[at].category == category; ++at, ++place) {
            const ResultRow& row = rows[at];
            page += "<tr><td class=\"n\">" + std::to_string(place) + "</td><td><a href=\"" +
                    Text(StationAddress(row.station, links)) + "\">" + Text(row.station) +
                    "</a></td><td class=\"n\">" + std::to_string(row.qsos) +
                    "</td><td class=\"n\">" + std::to_string(row.confirmed) +
                    "</td><td class=\"n\">" + Text(row.claimed) + "</td><td class=\"n\">" +
                    std::to_string(row.score) + "</td></tr>\n";
        }
        page += "</tbody></table></section>\n";
    }
    return page + kPageFoot;
}

} // namespace stats::robot
