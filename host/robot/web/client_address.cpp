/*
 * Decides which address a request is counted under. X-Forwarded-For is believed only from a listed
 * proxy, and only when its last entry parses as an address.
 */
#include "host/robot/web/client_address.h"

#include <arpa/inet.h>

#include <algorithm>

#include "host/robot/web/http_message.h"

namespace stats::robot::web {

bool IsIpAddress(std::string_view text) {
    // 45 characters bounds the longest written IPv6 address. inet_pton needs a NUL-terminated
    // copy.
    if (text.empty() || text.size() > 45) {
        return false;
    }
    const std::string address(text);
    unsigned char bytes[16];
    return inet_pton(AF_INET, address.c_str(), bytes) == 1 ||
           inet_pton(AF_INET6, address.c_str(), bytes) == 1;
}

std::string ClientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    const bool trusted =
        std::find(trustedProxies.begin(), trustedProxies.end(), peer) != trustedProxies.end();
    if (!trusted) {
        return std::string(peer);
    }
    const std::size_t comma = forwardedFor.rfind(',');
    const std::string_view last = TrimOptionalWhiteSpace(
        comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    return IsIpAddress(last) ? std::string(last) : std::string(peer);
}

} // namespace stats::robot::web
