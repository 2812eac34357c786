// Windows-1251, the host's and many logs' code page, to and from Unicode.
#pragma once

#include <string>
#include <string_view>

namespace stats::logs {

// Every byte of the text as the character Windows-1251 gives it; the one
// byte that code page leaves unassigned (0x98) becomes U+FFFD.
std::string Utf8FromCp1251(std::string_view text);

// The byte of the character in Windows-1251; false when it has none.
bool Cp1251Byte(char32_t c, char& byte);

} // namespace stats::logs
