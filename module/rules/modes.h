// The contest's modes: the host's mode names the module counts, the contest
// mode each belongs to, its Cabrillo code, and the names ADIF logs give them.
#pragma once

#include <string_view>

#include "rules/rule_table.h"

namespace stats {

// The summary's CW and SSB columns count the CW and phone groups.
enum class ModeGroup { Cw, Phone, Psk };

struct ContestMode {
    std::string_view hostName; // exact and case-sensitive, as the host passes it
    ModeGroup group;
    const char* cabrilloCode;
    // A further Cabrillo code read as this mode (empty: none). A code that
    // several modes share reads as the first of them.
    const char* cabrilloAlso;
};

// An ADIF MODE (and SUBMODE; empty: any) that names a contest mode.
struct AdifModeName {
    std::string_view mode;
    std::string_view submode;
    std::string_view hostName;
};

RuleTable<ContestMode> ContestModes();
RuleTable<AdifModeName> AdifModeNames();

// The row of a host mode name; nullptr for a mode the contest does not count.
const ContestMode* FindContestMode(std::string_view hostName);

inline bool IsContestMode(std::string_view hostName) {
    return FindContestMode(hostName) != nullptr;
}

} // namespace stats
