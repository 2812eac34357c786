/*
 * Trims and upper-cases a callsign in place. It fails when nothing is left, or when any character
 * breaks the callsign rule.
 */
#include "host/player/own_call.h"

#include "base/text.h"
#include "host/logs/callsign.h"

namespace stats::player {

bool NormalizeOwnCall(std::string& call, std::string& problem) {
    const std::size_t first = call.find_first_not_of(" \t\r\n");
    const std::size_t last = call.find_last_not_of(" \t\r\n");
    // The text as given is kept so the problem quotes it untrimmed.
    const std::string given = call;
    // A call of only blanks has no first non-blank, so it becomes empty here.
    call = first == std::string::npos ? std::string() : call.substr(first, last - first + 1);
    if (call.empty()) {
        problem = "the own callsign is empty";
        return false;
    }
    for (char& c : call) {
        c = AsciiUpper(c);
        if (!logs::IsCallsignCharacter(c)) {
            problem = "the own callsign \"" + given +
                      "\" is not a callsign: only letters, digits and '/' may stand in it";
            return false;
        }
    }
    return true;
}

} // namespace stats::player
