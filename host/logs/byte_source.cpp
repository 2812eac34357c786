/*
 * Supplies log bytes either from a view already in memory or from a file read through stdio.
 * System failures become LogError values with a LogProblem that tells a missing path, a folder, a
 * refused read and any other failure apart.
 */
#include "host/logs/byte_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/logs/log_error.h"

namespace stats::logs {

// Copies only what remains after at_, so reading at the end gives 0; at_ never passes
// bytes_.size(), which keeps the subtraction from wrapping.
std::size_t MemorySource::Read(char* out, std::size_t size) {
    const std::size_t count = std::min(size, bytes_.size() - at_);
    std::memcpy(out, bytes_.data() + at_, count);
    at_ += count;
    return count;
}

// stat runs first, so a folder is reported as kDirectory rather than as a failed open or read.
FileSource::FileSource(const std::string& path) : path_(path) {
    struct stat info {};
    // errno is tested right after the failing call, before anything else can change it.
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            throw LogError(LogProblem::kMissing, path + ": no such file");
        }
        if (errno == EACCES) {
            throw LogError(LogProblem::kNoPermission, path + ": no permission to read it");
        }
        throw LogError(LogProblem::kReadFailed, path + ": " + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw LogError(LogProblem::kDirectory, path + ": a folder, not a log file");
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        if (errno == EACCES || errno == EPERM) {
            throw LogError(LogProblem::kNoPermission, path + ": no permission to read it");
        }
        throw LogError(LogProblem::kReadFailed, path + ": " + std::strerror(errno));
    }
}

// file_ is never null here, because the constructor throws when fopen fails.
FileSource::~FileSource() {
    std::fclose(file_);
}

std::size_t FileSource::Read(char* out, std::size_t size) {
    const std::size_t count = std::fread(out, 1, size, file_);
    // A short count is not an error; only a count of 0 with the error flag set throws, and 0
    // without it is the end of the file.
    if (count == 0 && std::ferror(file_)) {
        throw LogError(LogProblem::kReadFailed, path_ + ": the reading failed");
    }
    return count;
}

void FileSource::Rewind() {
    std::rewind(file_);
}

} // namespace stats::logs
