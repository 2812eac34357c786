// What may stand in a callsign as the player, the robot and its web
// addresses take it: letters, digits and the '/' of a portable suffix, so
// that a call can always name a file and an address.
#pragma once

namespace stats::logs {

// Upper case only: a call is upper-cased before it is checked.
constexpr bool IsCallsignCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
}

} // namespace stats::logs
