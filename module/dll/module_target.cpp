/*
 * Gives the contest name for set index 0 only, and leaves exchange checks to the free validation
 * function.
 */
#include "dll/module_target.h"

#include "plugin/contest.h"

namespace stats::dll {

const char* ModuleTarget::SetName(int index) {
    return index == 0 ? kContestName : "";
}

bool ModuleTarget::IsValidExchange(std::string_view exchange) {
    return stats::IsValidExchange(exchange);
}

} // namespace stats::dll
