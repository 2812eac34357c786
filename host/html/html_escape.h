// The one escaping of texts for the pages the host side writes (the
// player's contest page, the robot's results and reports): every text a
// log or a participant gave goes through it, so that it reads the same as
// HTML and as XML and can never open markup.
#pragma once

#include <string>
#include <string_view>

namespace stats {

// A UTF-8 text with &, <, >, " and ' escaped; control characters other than
// tab, line feed and carriage return, which neither HTML nor XML lets stand, become U+FFFD.
std::string Html(std::string_view utf8);

// A Windows-1251 text of the log or the module, in UTF-8 and escaped.
std::string HtmlCp1251(std::string_view text);

} // namespace stats
