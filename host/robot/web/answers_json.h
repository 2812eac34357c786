// The robot's answers as JSON, for a client that asks for
// "Accept: application/json".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/robot/store/acknowledgement.h"
#include "host/robot/store/log_store.h"

namespace stats::robot::web {

// {"logs": [{"call", "category", "qsos", "received"}]}
std::string LogsJson(const std::vector<LogListing>& logs);

// {"call", "category", "qsos", "claimed", "computed", "received", "problems": [{"line",
// "reason"}]}; claimed is a number when the log's CLAIMED-SCORE is one, null when there is none.
std::string AcknowledgementJson(const Acknowledgement& ack);

// {"published", "results": [{"station", "category", "qsos", "confirmed", "credited", "claimed",
// "score"}]}: the rows of results.csv.
std::string ResultsJson(const Publication& publication);

// {"call", "report"}: a station's UBN report as text, in the reader's
// language.
std::string UbnJson(std::string_view call, std::string_view report);

// {"published", "logs"}: when a check's results were published, and of how many logs.
std::string CheckJson(std::string_view publishedAt, std::size_t logs);

// {"error": "..."}
std::string ErrorJson(std::string_view message);

} // namespace stats::robot::web
