// The report file written as the records come: each listed line goes at once
// to a part file beside it, so that a log of any length costs no memory for
// its lines; at the end the head, which needs the counts, and the lines
// become the report, and the part file goes.
#pragma once

#include <cstdio>
#include <string>

#include "host/player/record_account.h"

namespace stats::player {

class ReportFile {
  public:
    // Opens PATH.part for the lines.
    explicit ReportFile(std::string path);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Writes the record's line when the report lists it.
    void Add(const RecordAccount& record);

    // Writes PATH: `head`, then every line added, and removes the part file;
    // once only. False when any of it could not be written.
    bool Finish(const std::string& head);

  private:
    std::string path_;
    std::string partPath_;
    std::FILE* part_ = nullptr;
    bool failed_ = false;
};

} // namespace stats::player
