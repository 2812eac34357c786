#include "host/robot/store/log_batch_reader.h"

#include <string>

#include "host/robot/store/log_text.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

// Large enough to keep every thread busy, small enough to hold little.
constexpr std::size_t kBatch = 64;

} // namespace

SubmittedLog ReadStoredLog(const StoredLog& log) {
    std::string decoded;
    bool marked = false;
    // Its category read again from its header, as the acknowledgement read it.
    return ReadLogForCheck(DecodeLogText(log.rawBytes, decoded, marked));
}

LogBatchReader::~LogBatchReader() {
    if (read_.valid()) {
        read_.wait();
    }
}

void LogBatchReader::Add(StoredLog&& log) {
    filling_.push_back(std::move(log));
    if (filling_.size() == kBatch) {
        StartBatch();
    }
}

void LogBatchReader::Finish() {
    if (!filling_.empty()) {
        StartBatch();
    }
    if (read_.valid()) {
        read_.get();
    }
}

void LogBatchReader::StartBatch() {
    if (read_.valid()) {
        read_.get(); // the batch before is read: logs_ and reading_ are free
    }
    reading_.swap(filling_);
    filling_.clear();
    const std::size_t first = logs_.size();
    logs_.resize(first + reading_.size());
    read_ = std::async(std::launch::async, [this, first] {
        ParallelFor(reading_.size(),
                    [&](std::size_t i) { logs_[first + i] = ReadStoredLog(reading_[i]); });
    });
}

} // namespace stats::robot
