// What a check publishes: the UBN rows of every QSO line, the results
// table, and each station's report as data (its listed lines, verdicts and
// evidence, clock, totals) that the store keeps and the pages and text
// reports are rendered from, in Russian or English, when they are asked for.
// Every function gives bytes, so the command line writes them to files and
// the web server serves them alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/outputs/messages.h"
#include "host/robot/store/log_store.h"

namespace stats::robot {

// Where the pages link: files side by side in the output folder
// (results.html, ubn/<CALL>.html) or the web server's addresses
// (/results, /ubn/<CALL>), which also offer the other language.
enum class PageLinks { kFiles, kWeb };

// One field of a CSV row: quoted, its quotes doubled, when it holds a comma,
// a quote or a line break.
std::string CsvField(std::string_view text);
void AppendCsvField(std::string& out, std::string_view text);

// A checked contest as its outputs see it: a station's evidence quotes the
// other logs' lines, and its clock the rules it was checked by.
struct CheckedContest {
    std::vector<long long> logIds; // the store's, to read a log's bytes again
    std::vector<SubmittedLog> logs;
    std::vector<LogResult> results; // parallel to logs
    CheckRules rules;
};

// ubn.csv: one row per QSO line of every log, logs and results parallel;
// partner_line, last, the number of the other log's line it was matched
// with (OK, BAD-EXCHANGE, X-QSO) or of the real partner's line (BUSTED).
// Its header line, then each log's rows (appended to `csv`) in the logs'
// order: a large contest's is written as it is rendered, never whole.
extern const std::string_view kUbnCsvHeader;
void AppendUbnCsvRows(std::string& csv, const std::vector<SubmittedLog>& logs, std::size_t log,
                      const LogResult& result);
// The whole text.
std::string UbnCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results);

// clocks.csv: one row per clock segment of every log, in the logs' order.
std::string ClocksCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results);

// The rows of the results table in their published order: by category, then
// the higher score first, then by call.
std::vector<ResultRow> ResultRows(const std::vector<LogResult>& results);
// results.csv of those rows.
std::string ResultsCsv(const std::vector<ResultRow>& rows);

// A line shown as evidence beneath a station's own line: another log's line
// (rendered from its fields) or this log's own earlier one (as submitted).
struct ReportEvidence {
    std::string call; // the log it is in
    int line = 0;
    std::string time; // "YYYY-MM-DD HHMM"; empty when the line has none
    std::string text;
};

// A QSO line of the station's that did not count, or counted with
// something to note.
struct ReportLine {
    int line = 0;
    std::string text; // as submitted
    Verdict verdict = Verdict::kOk;
    bool credited = false;
    int penalty = 0;
    std::string call;   // the call the line logged
    std::string detail; // the check's
    std::string note;   // what the reader noted
    std::vector<ReportEvidence> evidence;
};

// What a station's report and page show, in no language yet.
struct StationReport {
    std::string call;
    std::string category; // as the results show it (CategoryShown)
    std::string remarks;  // RankingRemarks
    std::string section;  // the results table it is in (ResultRow::section)
    std::string claimed;
    long long qsos = 0;
    long long xQsos = 0;
    long long confirmed = 0;
    long long credited = 0;
    long long score = 0;
    long long penalty = 0;
    std::vector<std::pair<std::string, long long>> byVerdict; // by verdict name
    std::vector<ClockSegment> clock;
    bool clockCorrected = true;
    std::vector<ReportLine> lines; // in file order
};

// The report of the contest's log `station`; `logText` is that log as
// submitted, decoded (DecodeLogText).
StationReport BuildStationReport(const CheckedContest& contest, std::size_t station,
                                 std::string_view logText);

// The report as the store keeps it (tab-separated rows), and back; none
// when the text is no report.
std::string SerializeReport(const StationReport& report);
std::optional<StationReport> ParseReport(std::string_view text);

// ubn/<CALL>.txt: the lines that did not count, each as submitted with its
// verdict and beneath it the other line that is the evidence; the lines
// that counted with something amiss; the clock segments; totals.
std::string UbnReport(const StationReport& report, Lang lang);
// The station's own page: the same report as a self-contained HTML page,
// a card a line.
std::string StationPage(const StationReport& report, Lang lang, PageLinks links);

// results.html: the results by category, each call linking to its page;
// `checkedAt` ("YYYY-MM-DD HH:MM:SS", UTC) says when, when given.
std::string ResultsPage(const std::vector<ResultRow>& rows, std::string_view checkedAt, Lang lang,
                        PageLinks links);

// The same, straight from the contest (tests).
inline std::string UbnReport(const CheckedContest& contest, std::size_t station,
                             std::string_view logText, Lang lang) {
    return UbnReport(BuildStationReport(contest, station, logText), lang);
}
inline std::string StationPage(const CheckedContest& contest, std::size_t station,
                               std::string_view logText, Lang lang, PageLinks links) {
    return StationPage(BuildStationReport(contest, station, logText), lang, links);
}

// The web pages' switch to the other language: a link to the same address
// with ?lang=.
std::string LanguageSwitch(Lang lang, std::string_view address);

// The call as its files and addresses name it: the module's file-name rule.
std::string StationFileBase(std::string_view call);

// The time a check reports: SOURCE_DATE_EPOCH when it is set (so that the
// expected files stay byte for byte), else now; UTC, "YYYY-MM-DD HH:MM:SS".
std::string CheckTime();

} // namespace stats::robot
