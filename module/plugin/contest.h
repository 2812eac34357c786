// What the module tells the host beside the contest's rules.
#pragma once

#include "rules/contest.h"

namespace stats {

constexpr const char* kCheckerProgram = ".\\Plugins\\Ext_kestrun.exe";
constexpr const char* kNoSetupMessage = "No additional setup for this contest";

} // namespace stats
