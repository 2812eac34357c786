// What two lines of one QSO say of the exchange: the evidence that they are
// one QSO, and the receive errors.
#pragma once

#include <string_view>

#include "host/robot/check/check_types.h"

namespace stats::robot {

// Exchanges agree as numbers where both are digits ("0123" is 123), else as
// texts.
bool SameExchange(std::string_view a, std::string_view b);

// What one side received against what the other logged as sent, in the
// fields the rules compare (the exchange, and the report with
// compareReport).
enum class Agreement { kAgree, kDisagree, kEmpty };

Agreement Received(const RobotQso& receiver, const RobotQso& sender, const CheckRules& rules);

// How many of the two directions agree (0 to 2): what ranks the candidate
// pairs of a pair of stations.
int AgreeingDirections(const RobotQso& a, const RobotQso& b, const CheckRules& rules);

// Neither side received what the other logged as sent.
bool DisagreeBothWays(const RobotQso& a, const RobotQso& b, const CheckRules& rules);

// Both directions agree, or one agrees and the other has nothing to
// compare: the evidence that two lines are one QSO.
bool ExchangesConfirm(const RobotQso& a, const RobotQso& b, const CheckRules& rules);

} // namespace stats::robot
