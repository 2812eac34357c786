// The names of the files the module writes for an own callsign. The host
// passes its callsign as typed, so a portable call ("UA3AAA/P") must still
// name a file in the current folder, never a folder below it.
#pragma once

#include <string>
#include <string_view>

namespace stats {

// The rejected-QSO file: "/" and backslash made "_", then "-ubn.txt". Nothing
// else changes: the name keeps the callsign exactly as the host passed it,
// white space included, since the contest's checker looks for it by that call.
std::string UbnFileName(std::string_view ownCall);

// The Cabrillo file's base name (".cbr" follows): "/" and backslash made "_",
// white space trimmed at both ends, and "ULMAK" when nothing is left. Unlike
// the rejected-QSO file it is trimmed, because the log robot files a log
// under its name, and a host with no callsign set still gets a report.
std::string CabrilloFileBase(std::string_view ownCall);

// CabrilloFileBase followed by ".cbr".
std::string CabrilloFileName(std::string_view ownCall);

} // namespace stats
