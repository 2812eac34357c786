#include "host/robot/check/exchange.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace stats::robot {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool SameExchange(std::string_view a, std::string_view b) {
    if (AllDigits(a) && AllDigits(b)) {
        a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
        b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    }
    return a == b;
}

std::uint64_t ExchangeKey(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (AllDigits(text)) {
        text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    }
    constexpr std::uint64_t kPresent = std::uint64_t{1} << 62;
    if (text.size() <= 7) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data(), text.size());
        return kPresent | (static_cast<std::uint64_t>(text.size()) << 56) | bytes;
    }
    return kLongExchange | kPresent | (std::hash<std::string_view>()(text) >> 2);
}

Agreement Received(const RobotQso& receiver, const RobotQso& sender, const CheckRules& rules) {
    bool compared = false;
    if (!receiver.exchRcvd.empty() && !sender.exchSent.empty()) {
        if (!SameExchange(receiver.exchRcvd, sender.exchSent)) {
            return Agreement::kDisagree;
        }
        compared = true;
    }
    if (rules.compareReport && !receiver.rstRcvd.empty() && !sender.rstSent.empty()) {
        if (!SameExchange(receiver.rstRcvd, sender.rstSent)) {
            return Agreement::kDisagree;
        }
        compared = true;
    }
    return compared ? Agreement::kAgree : Agreement::kEmpty;
}

int AgreeingDirections(const RobotQso& a, const RobotQso& b, const CheckRules& rules) {
    return (Received(a, b, rules) == Agreement::kAgree ? 1 : 0) +
           (Received(b, a, rules) == Agreement::kAgree ? 1 : 0);
}

bool DisagreeBothWays(const RobotQso& a, const RobotQso& b, const CheckRules& rules) {
    return Received(a, b, rules) == Agreement::kDisagree &&
           Received(b, a, rules) == Agreement::kDisagree;
}

bool ExchangesConfirm(const RobotQso& a, const RobotQso& b, const CheckRules& rules) {
    const Agreement ab = Received(a, b, rules);
    const Agreement ba = Received(b, a, rules);
    if (ab == Agreement::kDisagree || ba == Agreement::kDisagree) {
        return false;
    }
    return ab == Agreement::kAgree || ba == Agreement::kAgree;
}

} // namespace stats::robot
