// Progress of long work on standard error: one line rewritten in place,
// shown only while turned on (the command line turns it on when standard
// error is a terminal), so that logs and pipes never see it.
#pragma once

#include <cstddef>
#include <string>

namespace stats::robot {

void ShowProgress(bool on);

// "WHAT: DONE" or "WHAT: DONE of TOTAL" (TOTAL 0: not known), at most a
// few times a second; the line is replaced by the next.
void Progress(const std::string& what, std::size_t done, std::size_t total = 0);
// A stage without counts ("matching 2,000,000 QSO lines").
void ProgressNote(const std::string& what);
// Erases the line, before the command's own output.
void ClearProgress();

} // namespace stats::robot
