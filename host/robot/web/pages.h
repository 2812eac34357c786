// The robot's pages for participants: the upload form with the logs
// received, the acknowledgement of one log, and a message for what went
// wrong. Self-contained (inline CSS, nothing fetched); every text a
// participant sent goes through HtmlText.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/robot/store/acknowledgement.h"
#include "host/robot/store/log_store.h"

namespace stats::robot::web {

std::string UploadPage(const std::vector<LogListing>& logs, std::size_t maxLogBytes,
                       bool resultsPublished);

// `justStored`: the answer to an upload rather than a later look.
std::string AcknowledgementPage(const Acknowledgement& ack, bool justStored);

// A refusal or an error: the status, a title and what to do about it.
std::string MessagePage(int status, std::string_view title, std::string_view message);

} // namespace stats::robot::web
