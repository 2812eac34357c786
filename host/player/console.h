// The player's console. The module's texts go out as bytes with their own
// line ends; its Windows-1251 warnings as a console window shows them.
#pragma once

#include <string>

namespace stats::player {

// Standard output in binary mode, so that "\r\n" stays as it is.
void PrepareConsole();

void Say(const std::string& text);

// A Windows-1251 text: as UTF-16 to a console window, as UTF-8 to a file or
// a pipe.
void SayCp1251(const std::string& text);

// "stats-player: TEXT" on standard error.
void Complain(const std::string& text);

} // namespace stats::player
