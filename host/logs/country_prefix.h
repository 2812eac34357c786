// The country prefix the host passes with a QSO, which decides whether the
// module looks for the worked station's region.
#pragma once

#include <string>
#include <string_view>

namespace stats::logs {

// From ADIF's DXCC entity: 54 (European Russia) gives "UA", 15 (Asiatic
// Russia) "UA9", 126 (Kaliningrad) "UA2", any other entity (0, no entity,
// included) an empty text. Without a DXCC field, or with one that is no
// entity number, the callsign decides (CountryPrefixOfCall).
std::string CountryPrefix(const std::string* dxcc, std::string_view call);

// Russia by its callsign blocks: the part before the first '/' begins with R
// or with UA to UI (any letter case). Its first digit then names the area: 2
// followed by F or K gives "UA2", 8, 9 and 0 give "UA9", any other "UA".
// Every other callsign gives an empty text.
std::string CountryPrefixOfCall(std::string_view call);

} // namespace stats::logs
