// The check's reading of a contest's stored logs: handed over one at a time
// on the thread that reads the store, and read (decoded and parsed) a batch
// at a time on the other threads meanwhile, so that the store's reading and
// the logs' reading overlap. Only two batches' bytes are in memory at once.
#pragma once

#include <future>
#include <vector>

#include "host/robot/check/cross_check.h"
#include "host/robot/store/log_store.h"

namespace stats::robot {

// A stored log as the check reads it: its text decoded, its QSO lines read,
// its category as stored.
SubmittedLog ReadStoredLog(const StoredLog& log);

class LogBatchReader {
  public:
    // The logs read are appended to `logs` in the order given; `logs` is
    // not to be touched until Finish has returned.
    explicit LogBatchReader(std::vector<SubmittedLog>& logs) : logs_(logs) {}
    LogBatchReader(const LogBatchReader&) = delete;
    LogBatchReader& operator=(const LogBatchReader&) = delete;
    // Waits for the batch being read, if any.
    ~LogBatchReader();

    // Rethrows the failure of an earlier batch, if any.
    void Add(StoredLog&& log);
    // Reads what is left and waits for it; rethrows a failure.
    void Finish();

  private:
    void StartBatch();

    std::vector<SubmittedLog>& logs_;
    std::vector<StoredLog> filling_; // the next batch, on the caller's thread
    std::vector<StoredLog> reading_; // the batch being read
    std::future<void> read_;
};

} // namespace stats::robot
