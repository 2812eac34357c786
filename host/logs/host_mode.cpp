#include "host/logs/host_mode.h"

namespace stats::logs {
namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Mode names of both formats are case-insensitive.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string AdifHostMode(std::string_view mode, std::string_view submode) {
    if (SameLetters(mode, "CW")) {
        return "CW";
    }
    // Many loggers still write ADIF 2, where the sidebands and PSK63 were
    // modes of their own.
    if (SameLetters(mode, "SSB") || SameLetters(mode, "USB") || SameLetters(mode, "LSB")) {
        return "SSB";
    }
    if ((SameLetters(mode, "PSK") &&
         (SameLetters(submode, "PSK63") || SameLetters(submode, "BPSK63"))) ||
        SameLetters(mode, "PSK63")) {
        return "BPSK63";
    }
    return std::string(submode.empty() ? mode : submode);
}

std::string CabrilloHostMode(std::string_view code) {
    if (SameLetters(code, "CW")) {
        return "CW";
    }
    if (SameLetters(code, "PH")) {
        return "SSB";
    }
    // The module writes its PSK QSOs as PM; Cabrillo 3.0 calls digital modes DG.
    if (SameLetters(code, "PM") || SameLetters(code, "DG")) {
        return "BPSK63";
    }
    if (SameLetters(code, "RY")) {
        return "RTTY";
    }
    return std::string(code);
}

} // namespace stats::logs
