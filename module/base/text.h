// Byte-wise text helpers of the log and the report.
#pragma once

#include <string>
#include <string_view>

namespace stats {

// Space, tab, line feed, vertical tab, form feed and carriage return; bytes
// above 127 are never white space, whatever the code page.
constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text without white space at its start and end.
constexpr std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Upper case for the ASCII letters only: calls, tags and modes, never the
// Windows-1251 letters of a name.
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}

} // namespace stats
