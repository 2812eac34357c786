#include "rules/modes.h"

namespace stats {
namespace {

constexpr ContestMode kContestModes[] = {
    {"CW", ModeGroup::Cw, "CW", ""},
    {"SSB", ModeGroup::Phone, "PH", ""},
    // Cabrillo 3.0 calls digital modes DG.
    {"BPSK63", ModeGroup::Psk, "PM", "DG"},
    {"BPSK62", ModeGroup::Psk, "PM", ""},
#ifdef STATS_RULES_EXTRA_MODE
    // A test build's extra mode, to see everything that reads this table follow.
    {"BPSK31", ModeGroup::Psk, "PM", ""},
#endif
};

// Many loggers still write ADIF 2, where the sidebands and PSK63 were modes
// of their own.
constexpr AdifModeName kAdifModeNames[] = {
    {"CW", "", "CW"},           {"SSB", "", "SSB"},          {"USB", "", "SSB"},
    {"LSB", "", "SSB"},         {"PSK", "PSK63", "BPSK63"},  {"PSK", "BPSK63", "BPSK63"},
    {"PSK63", "", "BPSK63"},
#ifdef STATS_RULES_EXTRA_MODE
    {"PSK", "PSK31", "BPSK31"}, {"PSK", "BPSK31", "BPSK31"}, {"PSK31", "", "BPSK31"},
#endif
};

} // namespace

RuleTable<ContestMode> ContestModes() {
    return kContestModes;
}

RuleTable<AdifModeName> AdifModeNames() {
    return kAdifModeNames;
}

const ContestMode* FindContestMode(std::string_view hostName) {
    for (const ContestMode& mode : kContestModes) {
        if (mode.hostName == hostName) {
            return &mode;
        }
    }
    return nullptr;
}

} // namespace stats
