// What two lines of one QSO say of the exchange: the evidence that they are
// one QSO, and the receive errors.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/robot/check/check_types.h"
#include "host/robot/check/contest_lines.h"
#include "host/robot/check/pair_groups.h"

namespace stats::robot {

// Exchanges agree as numbers where both are digits ("0123" is 123), else as
// texts.
bool SameExchange(std::string_view a, std::string_view b);

// An exchange field as one number, so that the stages that compare every
// candidate pair compare numbers: 0 when the field is empty, else the text
// SameExchange compares (digits without their leading zeros) packed whole
// when it is short, or tagged kLongExchange with a hash of it. Two keys of
// non-empty fields that differ are different exchanges; equal keys are the
// same exchange unless long (SameExchange then decides on the texts).
constexpr std::uint64_t kLongExchange = std::uint64_t{1} << 63;
std::uint64_t ExchangeKey(std::string_view text);

// What one side received against what the other logged as sent, in the
// fields the rules compare (the exchange, and the report with
// compareReport).
enum class Agreement { kAgree, kDisagree, kEmpty };

namespace exchange_keys {

// One field of the two lines, by its keys (0: empty): the texts, of the
// receiver's and the sender's line, only read when both are long.
template <typename Texts>
inline Agreement FieldAgreement(std::uint64_t received, std::uint64_t sent, const Texts& texts) {
    if (received == 0 || sent == 0) {
        return Agreement::kEmpty;
    }
    return received == sent && ((received & kLongExchange) == 0 || texts()) ? Agreement::kAgree
                                                                            : Agreement::kDisagree;
}

} // namespace exchange_keys

// Received of two lines of the contest, by their keys: `r` and `s` those of
// lines `receiver` and `sender` (LineFacts or GroupLine), whose texts are
// read only for long exchanges and whose reports only where compared.
template <typename Keys>
inline Agreement ReceivedKeys(const ContestLines& lines, std::uint32_t receiver, const Keys& r,
                              std::uint32_t sender, const Keys& s, const CheckRules& rules) {
    const Agreement exchange = exchange_keys::FieldAgreement(r.exchRcvd, s.exchSent, [&] {
        return SameExchange(std::string_view(lines.Qso(receiver).exchRcvd),
                            std::string_view(lines.Qso(sender).exchSent));
    });
    if (exchange == Agreement::kDisagree) {
        return Agreement::kDisagree;
    }
    Agreement report = Agreement::kEmpty;
    if (rules.compareReport) {
        report = exchange_keys::FieldAgreement(
            lines.Reports(receiver).rstRcvd, lines.Reports(sender).rstSent, [&] {
                return SameExchange(std::string_view(lines.Qso(receiver).rstRcvd),
                                    std::string_view(lines.Qso(sender).rstSent));
            });
        if (report == Agreement::kDisagree) {
            return Agreement::kDisagree;
        }
    }
    return exchange == Agreement::kAgree || report == Agreement::kAgree ? Agreement::kAgree
                                                                        : Agreement::kEmpty;
}

// Received of two lines of the contest (by their numbers in ContestLines).
inline Agreement Received(const ContestLines& lines, std::uint32_t receiver, std::uint32_t sender,
                          const CheckRules& rules) {
    return ReceivedKeys(lines, receiver, lines.Facts(receiver), sender, lines.Facts(sender), rules);
}

// How many of the two directions agree (0 to 2): what ranks the candidate
// pairs of a pair of stations.
inline int AgreeingDirections(const ContestLines& lines, std::uint32_t a, std::uint32_t b,
                              const CheckRules& rules) {
    return (Received(lines, a, b, rules) == Agreement::kAgree ? 1 : 0) +
           (Received(lines, b, a, rules) == Agreement::kAgree ? 1 : 0);
}

// The same of two lines of a group, by the keys the group holds.
inline int AgreeingDirections(const ContestLines& lines, const GroupLine& a, const GroupLine& b,
                              const CheckRules& rules) {
    return (ReceivedKeys(lines, a.line, a, b.line, b, rules) == Agreement::kAgree ? 1 : 0) +
           (ReceivedKeys(lines, b.line, b, a.line, a, rules) == Agreement::kAgree ? 1 : 0);
}

// Neither side received what the other logged as sent.
inline bool DisagreeBothWays(const ContestLines& lines, std::uint32_t a, std::uint32_t b,
                             const CheckRules& rules) {
    return Received(lines, a, b, rules) == Agreement::kDisagree &&
           Received(lines, b, a, rules) == Agreement::kDisagree;
}

// Both directions agree, or one agrees and the other has nothing to
// compare: the evidence that two lines are one QSO.
inline bool ExchangesConfirm(const ContestLines& lines, std::uint32_t a, std::uint32_t b,
                             const CheckRules& rules) {
    const Agreement ab = Received(lines, a, b, rules);
    const Agreement ba = Received(lines, b, a, rules);
    if (ab == Agreement::kDisagree || ba == Agreement::kDisagree) {
        return false;
    }
    return ab == Agreement::kAgree || ba == Agreement::kAgree;
}

} // namespace stats::robot
