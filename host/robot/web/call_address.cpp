/*
 * Maps a call to an address segment and back by swapping '/' and '_'. The reading direction also
 * upper-cases and lets through only callsign characters, so "ua3vlm_p" becomes "UA3VLM/P".
 */
#include "host/robot/web/call_address.h"

#include "base/text.h"
#include "host/logs/callsign.h"

namespace stats::robot::web {

std::optional<std::string> CallFromAddress(std::string_view segment) {
    // Each character maps to exactly one, so the segment's length is the call's length.
    if (segment.empty() || segment.size() > kMaxCallLength) {
        return std::nullopt;
    }
    std::string call;
    for (char c : segment) {
        c = AsciiUpper(c);
        if (c == '_') {
            c = '/';
        }
        if (!logs::IsCallsignCharacter(c)) {
            return std::nullopt;
        }
        call += c;
    }
    return call;
}

std::string AddressOfCall(std::string_view call) {
    std::string segment(call);
    for (char& c : segment) {
        if (c == '/') {
            c = '_';
        }
    }
    return segment;
}

} // namespace stats::robot::web
