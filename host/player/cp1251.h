// Windows-1251 texts (the host's and the logs' code page) in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace stats::player {

// Every byte of the text as the character Windows-1251 gives it; the one
// byte that code page leaves unassigned (0x98) becomes U+FFFD.
std::string Utf8FromCp1251(std::string_view text);

} // namespace stats::player
