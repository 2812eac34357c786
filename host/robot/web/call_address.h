// A station's call as an address names it: "/logs/UA3VLM_P" for UA3VLM/P,
// since a '/' would end the address's segment. Only A-Z, 0-9, '/' and '_'
// get through, so that nothing a request names can become a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/robot/store/acknowledgement.h"

namespace stats::robot::web {

// The longest call a log is stored under, so that the web and `add` agree.
constexpr std::size_t kMaxCallLength = kLongestCall;

// The call the segment names ('_' read as '/', letters in upper case), or
// none when it holds anything else or is empty or too long.
std::optional<std::string> CallFromAddress(std::string_view segment);

// The segment that names the call ('/' written '_').
std::string AddressOfCall(std::string_view call);

} // namespace stats::robot::web
