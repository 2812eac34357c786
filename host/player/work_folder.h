// The host's current folder, where the module reads its settings and writes
// its files, and the player's own files in it.
#pragma once

#include <string>

namespace stats::player {

// The full path of a path given on the command line, taken before the
// folder changes.
std::string FullPath(const std::string& path);

// Makes `folder` (and the folders above it that are missing) the current
// folder, with a Plugins folder in it, where the host keeps its plug-ins'
// settings. An empty `folder` stays in the current one. False when it
// cannot be made or entered.
bool EnterWorkFolder(const std::string& folder);

std::string CurrentFolder();

// A path as its user knows it: under Wine a Windows path (Z:\tmp\x) becomes
// the Unix one (/tmp/x); on Windows, and where Wine cannot say, as it is.
std::string UserPath(const std::string& path);

bool FileExists(const std::string& path);

bool ReadWholeFile(const std::string& path, std::string& bytes);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace stats::player
