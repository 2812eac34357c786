// The contest's name and the exchange its QSOs carry.
#pragma once

#include <cstddef>
#include <string_view>

namespace stats {

inline constexpr const char* kContestName = "Velmora";
// The name as the Cabrillo header's CONTEST: gives it, which the log robot
// files a log by.
inline constexpr const char* kCabrilloContest = "VELMORA";

// A received exchange is exactly five decimal digits, leading zeros allowed.
inline constexpr std::size_t kExchangeDigits = 5;

inline bool IsValidExchange(std::string_view exchange) {
    if (exchange.size() != kExchangeDigits) {
        return false;
    }
    for (char c : exchange) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace stats
