// One pass of the host through Stats.dll, on the shared host-side library:
// loading the DLL, ResetStats0 (pressing OK in the station details dialog
// when asked), AddData0 for each QSO with what it added to the rejected-QSO
// file, GetResult0, CheckCall0, and FreeLibrary.
#pragma once

#include <string>

#include "host/library/stats_library.h"
#include "host/player/file_growth.h"
#include "host/player/player_run.h"

namespace stats::player {

class HostSession {
  public:
    // False, with the reason, when the DLL cannot be loaded or lacks an export.
    bool Load(const std::string& dll, std::string& error);

    // ResetStats0 for the own call in the current folder. With `confirm`
    // (report mode) a user thread presses OK in the station details dialog;
    // true when it did.
    bool Start(const std::string& ownCall, bool report, bool confirm);

    // AddData0's answer; `newLines` gets the lines it added to the
    // rejected-QSO file.
    int Add(const PlayedQso& qso, std::string& newLines);

    // GetResult0's text, and its integer in `result`.
    std::string Result(int& result);

    // CheckCall0's answer and warning, with room for the warning.
    int Check(const std::string& call, const std::string& mode, std::string& warning);

    // FreeLibrary, as the host does when it closes the contest: the module
    // writes out what its files still hold.
    void End();

  private:
    host::StatsLibrary module_;
    std::string ownCall_;
    FileGrowth rejected_;
};

} // namespace stats::player
