#include "host/robot/check/exchange.h"

#include <algorithm>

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
