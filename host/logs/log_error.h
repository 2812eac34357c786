// Why a log cannot be read at all, so that a program can tell the user in
// its own words and choose its exit status by the kind.
#pragma once

#include <stdexcept>
#include <string>

namespace stats::logs {

enum class LogProblem {
    kMissing,      // no file of that name
    kDirectory,    // the name is a folder's
    kNoPermission, // the file is there but may not be read
    kReadFailed,   // the system failed while reading it
    kNotALog,      // it is something else: an archive, a document, binary data, other text
    kBroken,       // an ADIF file whose structure breaks off (the message names the place)
};

class LogError : public std::runtime_error {
  public:
    LogError(LogProblem problem, const std::string& message)
        : std::runtime_error(message), problem_(problem) {}
    LogProblem problem() const { return problem_; }

  private:
    LogProblem problem_;
};

} // namespace stats::logs
