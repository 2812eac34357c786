// What a check publishes, rendered from its results: the UBN rows of every
// QSO line, the results table, each station's UBN report and page, and the
// results page. Every function gives bytes, so the command line writes them
// to files and the web server serves them from the store alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/store/log_store.h"

namespace stats::robot {

// Where the pages link: files side by side in the output folder
// (results.html, ubn/<CALL>.html) or the web server's addresses
// (/results, /ubn/<CALL>).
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
std::string UbnCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results);

// clocks.csv: one row per clock segment of every log, in the logs' order.
std::string ClocksCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results);

// The rows of the results table in their published order: by category, then
// the higher score first, then by call.
std::vector<ResultRow> ResultRows(const std::vector<LogResult>& results);
// results.csv of those rows.
std::string ResultsCsv(const std::vector<ResultRow>& rows);

// ubn/<CALL>.txt of the contest's log `station`: its QSO lines that did not
// count, each as submitted with its verdict and beneath it the other line
// that is the evidence; the lines that counted with something amiss; the
// clock segments; totals. `logText` is that log as submitted, decoded
// (DecodeLogText).
std::string UbnReport(const CheckedContest& contest, std::size_t station, std::string_view logText);

// The station's own page: the same report as a self-contained HTML page.
std::string StationPage(const CheckedContest& contest, std::size_t station,
                        std::string_view logText, PageLinks links);

// results.html: the results by category, each call linking to its page.
std::string ResultsPage(const std::vector<ResultRow>& rows, PageLinks links);

// The call as its files and addresses name it: the module's file-name rule.
std::string StationFileBase(std::string_view call);

} // namespace stats::robot
