#include "host/logs/host_mode.h"

#include "base/text.h"
#include "rules/modes.h"

namespace stats::logs {
namespace {

// Mode names of both formats are case-insensitive.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string AdifHostMode(std::string_view mode, std::string_view submode) {
    for (const AdifModeName& name : AdifModeNames()) {
        if (SameLetters(mode, name.mode) &&
            (name.submode.empty() || SameLetters(submode, name.submode))) {
            return std::string(name.hostName);
        }
    }
    return std::string(submode.empty() ? mode : submode);
}

std::string CabrilloHostMode(std::string_view code) {
    for (const ContestMode& mode : ContestModes()) {
        if (SameLetters(code, mode.cabrilloCode) ||
            (*mode.cabrilloAlso != '\0' && SameLetters(code, mode.cabrilloAlso))) {
            return std::string(mode.hostName);
        }
    }
    // Not a contest mode, yet the rejected-QSO file names it as the host would.
    if (SameLetters(code, "RY")) {
        return "RTTY";
    }
    return std::string(code);
}

} // namespace stats::logs
