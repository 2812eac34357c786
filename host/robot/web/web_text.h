// Texts a participant sent, made fit to show: in UTF-8 whatever code page
// the log came in, escaped for a page, or made harmless for the request log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/robot/outputs/messages.h"

namespace stats::robot::web {

// The reader's language: `lang=` in the query (ru or en), else the `lang`
// cookie, else the language Accept-Language weighs highest of the two;
// Russian, the contest's, when none says.
Lang ReaderLanguage(std::string_view target, std::string_view cookie,
                    std::string_view acceptLanguage);

// The language the query asks for with `lang=`, if any: the answer then sets
// the cookie.
std::optional<Lang> AskedLanguage(std::string_view target);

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
