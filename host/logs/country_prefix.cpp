/*
 * Chooses the country prefix of a QSO: "UA", "UA9", "UA2" or empty. It goes by a DXCC entity
 * number when one can be read, else by the callsign's letters and first digit.
 */
#include "host/logs/country_prefix.h"

#include "base/text.h"

namespace stats::logs {
namespace {

// Accepts only one to four decimal digits. A sign, a blank or a fifth digit fails, and the caller
// then goes by the call.
bool ParseEntity(std::string_view text, int& entity) {
    entity = 0;
    if (text.empty() || text.size() > 4) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        entity = entity * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::string CountryPrefixOfCall(std::string_view call) {
    // Without a '/', find gives npos and the whole call is kept. A call that begins with '/' gives
    // an empty base and no prefix.
    const std::string_view base = call.substr(0, call.find('/'));
    if (base.empty()) {
        return std::string();
    }
    const char first = AsciiUpper(base[0]);
    const char second = base.size() > 1 ? AsciiUpper(base[1]) : '\0';
    if (first != 'R' && !(first == 'U' && second >= 'A' && second <= 'I')) {
        return std::string();
    }
    // For example, "RA2FA" has digit 2 followed by F and gives "UA2", and "UA9XX" gives "UA9". A
    // Russian call with no digit at all counts as "UA".
    const std::size_t digit = base.find_first_of("0123456789");
    if (digit == std::string_view::npos) {
        return "UA";
    }
    const char area = base[digit];
    const char after = digit + 1 < base.size() ? AsciiUpper(base[digit + 1]) : '\0';
    if (area == '2' && (after == 'F' || after == 'K')) {
        return "UA2";
    }
    if (area == '8' || area == '9' || area == '0') {
        return "UA9";
    }
    return "UA";
}

std::string CountryPrefix(const std::string* dxcc, std::string_view call) {
    int entity = 0;
    if (dxcc == nullptr || !ParseEntity(*dxcc, entity)) {
        return CountryPrefixOfCall(call); // no entity number to go by
    }
    switch (entity) {
    case 54:
        return "UA";
    case 15:
        return "UA9";
    case 126:
        return "UA2";
    default:
        return std::string();
    }
}

} // namespace stats::logs
