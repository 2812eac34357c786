/*
 * Streams the report's listed lines into a part file as records arrive. Finish then writes the
 * head, followed by a copy of the part file, into the report and deletes the part file. Any failed
 * write sets failed_; after that Add writes nothing and Finish returns false.
 */
#include "host/player/report_file.h"

#include <utility>

#include "host/player/player_report.h"

namespace stats::player {

ReportFile::ReportFile(std::string path)
    : path_(std::move(path)), partPath_(path_ + ".part"),
      part_(std::fopen(partPath_.c_str(), "w+b")) {
    failed_ = part_ == nullptr;
}

ReportFile::~ReportFile() {
    // When Finish never ran, the part file is closed and deleted and no report is written.
    if (part_ != nullptr) {
        std::fclose(part_);
        std::remove(partPath_.c_str());
    }
}

void ReportFile::Add(const RecordAccount& record) {
    const std::string line = ReportLine(record);
    if (line.empty() || failed_) {
        return;
    }
    failed_ = std::fwrite(line.data(), 1, line.size(), part_) != line.size();
}

bool ReportFile::Finish(const std::string& head) {
    // The flush puts every buffered line into the file before rewinding and reading it back.
    if (failed_ || part_ == nullptr || std::fflush(part_) != 0) {
        return false;
    }
    std::FILE* report = std::fopen(path_.c_str(), "wb");
    if (report == nullptr) {
        return false;
    }
    bool written = std::fwrite(head.data(), 1, head.size(), report) == head.size();
    std::rewind(part_);
    char buffer[64 * 1024];
    // Copies the part file in 64 KiB chunks and stops at the first short write.
    for (std::size_t got; written && (got = std::fread(buffer, 1, sizeof buffer, part_)) > 0;) {
        written = std::fwrite(buffer, 1, got, report) == got;
    }
    // A read error on the part file also counts as a failure, not just a short write.
    written = written && !std::ferror(part_);
    std::fclose(part_);
    std::remove(partPath_.c_str());
    part_ = nullptr;
    // A second Finish therefore returns false.
    failed_ = true; // the lines are gone with the part file
    return std::fclose(report) == 0 && written;
}

} // namespace stats::player
