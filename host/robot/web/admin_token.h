// The committee's token for the admin address, read from a file kept out of
// the store, and compared so that the time taken tells nothing about it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stats::robot::web {

// The file's first line, blanks trimmed; none when the file cannot be read
// or the token is empty (an empty token would let anyone in).
std::optional<std::string> ReadAdminToken(const std::string& path);

// Equality in a time that depends on the lengths only, never on where the
// texts first differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// The token of an "Authorization: Bearer <token>" header; empty when the
// header names another scheme.
std::string_view BearerToken(std::string_view authorization);

} // namespace stats::robot::web
