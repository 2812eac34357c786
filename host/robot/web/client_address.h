// Whose request it is: the peer's address, or behind a trusted reverse proxy
// the address that proxy put last in X-Forwarded-For. The per-address cap and
// the request log both go by it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stats::robot::web {

// The client of a request from `peer`. Only a peer named in `trustedProxies`
// may speak for another address, and only its own entry (the last one) is
// believed: the ones before it are whatever the client chose to send. A
// missing or malformed entry leaves the peer's address.
std::string ClientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies);

// True when `text` is an IPv4 or IPv6 address as written in a log.
bool IsIpAddress(std::string_view text);

} // namespace stats::robot::web
