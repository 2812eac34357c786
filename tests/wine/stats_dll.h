// The test host's view of Stats.dll: loaded as the host loads it, each
// export found by its plain name with GetProcAddress.
#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "host/library/dialog_watcher.h"
#include "host/library/stats_library.h"
#include "tests/support/temp_dir.h"

namespace stats::testing {

using namespace stats::host;

// Stats.dll loaded for a test as the host loads it; the positions the module
// does not read get junk, which it must ignore.
class StatsDll : public StatsLibrary {
  public:
    StatsDll() {
        unused = kJunk;
        Load();
    }
    // Unloads the DLL and loads it anew, as a host restart would.
    void Reload() {
        Free();
        Load();
    }

    using StatsLibrary::Check;
    int Check(const std::string& call, const std::string& mode, char* warning) {
        char spare[8] = "spare";
        return CallCheck(CheckCall0, call, mode, spare, warning, unused);
    }

  private:
    void Load();
};

// Each test in a fresh current directory, with the DLL loaded for it alone,
// so that every test starts as from a new load.
class DllTest : public ::testing::Test {
  protected:
    ScopedTempDir dir;
    StatsDll dll;
};

// The UTC time now as an OLE date, moved by a number of minutes.
COleDateTime UtcNowPlusMinutes(int minutes);

// Polls until the file holds exactly this content; false after 30 s.
bool WaitForFile(const std::string& name, const std::string& content);

// A file of tests/expected/wine/.
std::string ReadExpected(const std::string& name);
// The same, for comparing with `actual`: run with STATS_UPDATE_EXPECTED=1
// (tools/update-expected.sh), it first rewrites the file with `actual`.
std::string Expected(const std::string& name, const std::string& actual);

} // namespace stats::testing
