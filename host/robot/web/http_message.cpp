/*
 * Looks up headers in the order they arrived, matching names regardless of ASCII case; HasHeader
 * tells a header sent with an empty value apart from one never sent.
 */
#include "host/robot/web/http_message.h"

#include <strings.h>

namespace stats::robot::web {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) {
            return value;
        }
    }
    return {};
}

bool HttpRequest::HasHeader(std::string_view name) const {
    for (const auto& header : headers) {
        if (SameName(header.first, name)) {
            return true;
        }
    }
    return false;
}

} // namespace stats::robot::web
