/*
 * Reads the admin token from the first line of a file, compares a presented token without an early
 * exit, and takes the token out of an Authorization header. Trimmed strips spaces, tabs, CR and LF
 * from both ends, for the file's line and the header's token alike.
 */
#include "host/robot/web/admin_token.h"

#include <fstream>

namespace stats::robot::web {
namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<std::string> ReadAdminToken(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    // A missing file and an empty file both give none.
    if (!file || !std::getline(file, line)) {
        return std::nullopt;
    }
    const std::string_view token = Trimmed(line);
    if (token.empty()) {
        return std::nullopt;
    }
    return std::string(token);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    const std::size_t length = a.size() > b.size() ? a.size() : b.size();
    // Unequal lengths start the difference at 1, so a text that is a prefix of the other still
    // compares unequal. The loop runs over the longer length and pads the shorter text with zeros.
    unsigned int difference = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned int>(x ^ y);
    }
    return difference == 0;
}

std::string_view BearerToken(std::string_view authorization) {
    constexpr std::string_view kScheme = "Bearer ";
    // A header no longer than "Bearer " holds no token.
    if (authorization.size() <= kScheme.size()) {
        return {};
    }
    // The scheme matches without regard to case, so "bearer x" and "BEARER x" both pass; the space
    // after it must be there.
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = authorization[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const char expected = (kScheme[i] >= 'A' && kScheme[i] <= 'Z')
                                  ? static_cast<char>(kScheme[i] - 'A' + 'a')
                                  : kScheme[i];
        if (lower != expected) {
            return {};
        }
    }
    // Blanks around the token are dropped: "Bearer   abc " yields "abc".
    return Trimmed(authorization.substr(kScheme.size()));
}

} // namespace stats::robot::web
