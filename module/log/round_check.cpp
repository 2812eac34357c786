/*
 * CheckRound looks up the callsign and mode among the current round's records and, on a repeat,
 * copies a warning from RepeatWarning into the caller's buffer.
 */
#include "log/round_check.h"

#include <cstring>

#include "rules/round.h"

namespace stats {
namespace {

constexpr std::string_view kWarningHead = "QSO c "; // Latin c
// " В ОДНОМ И ТОМ ЖЕ ТУРЕ ПРОВОДИТЬ НЕЛЬЗЯ !!!" in Windows-1251.
constexpr std::string_view kWarningTail =
    " \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC \xC6\xC5 \xD2\xD3\xD0\xC5 "
    "\xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC \xCD\xC5\xCB\xDC\xC7\xDF !!!";
static_assert(kWarningTail.size() == 43, "the warning's fixed tail is 43 bytes");

} // namespace

std::string RepeatWarning(std::string_view workedCall) {
    // Leaves the NUL room within kWarningCapacity; a longer call is cut to room bytes.
    const std::size_t room = kWarningCapacity - 1 - kWarningHead.size() - kWarningTail.size();
    std::string text(kWarningHead);
    text.append(workedCall.substr(0, room));
    text.append(kWarningTail);
    return text;
}

int CheckRound(const QsoLog& log, std::string_view workedCall, std::string_view mode,
               const CivilTime& nowUtc, char* warningBuffer) {
    // At minute 59 the round is kNoRound, and HasInRound then reports no repeat.
    if (!log.HasInRound(workedCall, mode, RoundOf(nowUtc))) {
        return kNoRepeat;
    }
    if (warningBuffer != nullptr) {
        const std::string warning = RepeatWarning(workedCall);
        // Copies the NUL too, so up to kWarningCapacity bytes are written.
        std::memcpy(warningBuffer, warning.c_str(), warning.size() + 1);
    }
    return kRepeatInRound;
}

} // namespace stats
