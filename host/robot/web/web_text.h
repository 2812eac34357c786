// Texts a participant sent, made fit to show: in UTF-8 whatever code page
// the log came in, escaped for a page, or made harmless for the request log.
#pragma once

#include <string>
#include <string_view>

namespace stats::robot::web {

// The bytes as they are when they are UTF-8, else read as Windows-1251 (the
// code page of the logs the module writes), so that every text shown is
// valid UTF-8.
std::string Utf8Text(std::string_view bytes);

// Utf8Text, HTML-escaped: the one way a participant's text reaches a page.
std::string HtmlText(std::string_view bytes);

// One line of the request log: printable ASCII kept, every other byte
// written \xHH, cut at `limit` bytes, so that an address cannot forge or
// break a log line.
std::string LogSafe(std::string_view bytes, std::size_t limit = 200);

} // namespace stats::robot::web
