// What a file that is no log is, so that the message tells the user what
// was given: "a ZIP archive", "a PDF document", "binary data".
#pragma once

#include <string>
#include <string_view>

namespace stats::logs {

// From the file's first bytes (a few hundred are plenty); empty when they
// look like plain text.
std::string ContentKind(std::string_view start);

} // namespace stats::logs
