// The module and the reference model answer the same calls, each over fakes
// of its own; this is how their answers and everything they leave behind are
// compared. Each comparison gives an empty text when the two sides agree,
// else what differs, readable (control characters made visible).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tests/support/fake_platform.h"

namespace stats::testing {

// Every file a side wrote, by name.
using FileContents = std::map<std::string, std::string>;

// The integer answer of one export.
std::string AnswersDiffer(std::string_view call, int module, int reference);
// The bytes of the warning buffers CheckCall0 was given, whole.
std::string WarningsDiffer(std::string_view module, std::string_view reference);
// GetResult0's text and what it put in its int.
std::string SummariesDiffer(std::string_view module, int moduleResult, std::string_view reference,
                            int referenceResult);
// Settings, checker starts, the dialog's runs and the messages shown.
std::string SurroundingsDiffer(const FakePlatform& module, const FakePlatform& reference);
std::string FilesDiffer(const FileContents& module, const FileContents& reference);

} // namespace stats::testing
