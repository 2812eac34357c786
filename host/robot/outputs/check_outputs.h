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

// ubn.csv: one row per QSO line of every log, logs and results parallel.
std::string UbnCsv(const std::vector<SubmittedLog>& logs, const std::vector<LogResult>& results);

// The rows of the results table in their published order: by category, then
// the higher score first, then by call.
std::vector<ResultRow> ResultRows(const std::vector<LogResult>& results);
// results.csv of those rows.
std::string ResultsCsv(const std::vector<ResultRow>& rows);

// ubn/<CALL>.txt: the station's QSO lines that did not count, each with its
// line as submitted, the verdict and the evidence; the clock offset found;
// totals. `logText` is the log as submitted, decoded (DecodeLogText).
std::string UbnReport(const SubmittedLog& log, const LogResult& result, std::string_view logText);

// The station's own page: the same report as a self-contained HTML page.
std::string StationPage(const SubmittedLog& log, const LogResult& result, std::string_view logText,
                        PageLinks links);

// results.html: the results by category, each call linking to its page.
std::string ResultsPage(const std::vector<ResultRow>& rows, PageLinks links);

// The call as its files and addresses name it: the module's file-name rule.
std::string StationFileBase(std::string_view call);

} // namespace stats::robot
