// The robot's pages for participants: the upload form with the logs
// received, the acknowledgement of one log, and a message for what went
// wrong or right. Self-contained (inline CSS, nothing fetched), in the
// reader's language with a switch to the other; every text a participant
// sent goes through HtmlText.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/robot/outputs/messages.h"
#include "host/robot/store/acknowledgement.h"
#include "host/robot/store/log_store.h"

namespace stats::robot::web {

std::string UploadPage(const std::vector<LogListing>& logs, std::size_t maxLogBytes,
                       bool resultsPublished, Lang lang);

// `justStored`: the answer to an upload rather than a later look.
std::string AcknowledgementPage(const Acknowledgement& ack, bool justStored, Lang lang);

// A link onward from a message: its address and its text.
struct Onward {
    std::string address;
    std::string text;
};

// A refusal, an error or a success (status below 400, shown as such): the
// status, a title, what to do about it and where to go next (the robot's
// home when none); the language switch leads to `address` (a page that
// answers GET).
std::string MessagePage(int status, std::string_view title, std::string_view message, Lang lang,
                        const Onward& onward = {}, std::string_view address = "/");

} // namespace stats::robot::web
