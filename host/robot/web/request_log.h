// One line a request on standard error: when, the client's address, method,
// address asked for, status and the time the answer took.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace stats::robot::web {

// "2026-02-18T09:00:14Z 203.0.113.7 POST /logs 201 12.5ms"; every field made
// LogSafe; a negative duration (the request failed before it was timed)
// shows "-".
std::string RequestLogLine(std::chrono::system_clock::time_point when, std::string_view client,
                           std::string_view method, std::string_view address, int status,
                           double milliseconds);

// Writes the line and its line break in one call, so that lines of
// requests served at the same time never interleave.
void WriteRequestLog(const std::string& line);

} // namespace stats::robot::web
