// What the module must keep whatever the reference model says: its own
// invariants, the host memory it may write, and what a call that ran out of
// memory may leave behind. A broken check aborts (fuzz_check.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "log/qso_record.h"
#include "plugin/stats_module.h"
#include "tests/differential/side_by_side.h"

namespace stats::fuzzing {

// The log, its indexes, the band list, the score tallies and the station
// profile agree with each other.
void CheckModuleInvariants(const StatsModule& module);

// A copy of the log in log order, to compare with after a refused call.
std::vector<QsoRecord> CopyOfLog(const QsoLog& log);
// Record for record, dates by their bits (a NaN date equals nothing).
void RequireSameLog(const QsoLog& log, const std::vector<QsoRecord>& before);

// CheckCall0's warning buffer of `size` bytes, filled with `fill` before the
// call: written only with the repeat answer, and nothing past its NUL.
void CheckWarningBuffer(int answer, const char* buffer, std::size_t size, char fill);
void CheckUntouched(const char* buffer, std::size_t size, char fill);

// After a call that ran out of memory each file is as it was before the
// call, whole, or as the same call left it on the reference's side (nullptr:
// unknown): no half-written file, no temporary file left.
void CheckFilesAfterFailure(const testing::FileContents& before, const testing::FileContents& after,
                            const testing::FileContents* reference);

// A Cabrillo file, when there is one, is whole from its first line to its
// last, and no temporary file is left beside it.
void CheckCabrilloComplete(const testing::FileContents& files, const std::string& name);

} // namespace stats::fuzzing
