/*
 * Formats one line for each request (a UTC time stamp, the client, the method, the address, the
 * status and the duration) and writes it to standard error under a process-wide lock.
 */
#include "host/robot/web/request_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "host/robot/web/web_text.h"

namespace stats::robot::web {

std::string RequestLogLine(std::chrono::system_clock::time_point when, std::string_view client,
                           std::string_view method, std::string_view address, int status,
                           double milliseconds) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // gmtime_r fills the caller's own tm, so threads formatting at the same time do not share a
    // buffer; the stamp has 20 characters and fits in 32.
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    char took[32];
    if (milliseconds < 0) {
        std::snprintf(took, sizeof took, "-");
    } else {
        std::snprintf(took, sizeof took, "%.1fms", milliseconds);
    }
    // An empty field shows "-", so every line keeps six space-separated fields; the client is
    // capped at 64 and the method at 16 by LogSafe.
    return std::string(stamp) + " " + LogSafe(client.empty() ? "-" : client, 64) + " " +
           LogSafe(method.empty() ? "-" : method, 16) + " " +
           LogSafe(address.empty() ? "-" : address) + " " + std::to_string(status) + " " + took;
}

void WriteRequestLog(const std::string& line) {
    // A function-local static is created once and its creation is thread-safe, so every caller
    // shares this one mutex.
    static std::mutex mutex;
    const std::string text = line + "\n";
    const std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    // Flushing while still holding the lock puts each line out whole before the next writer
    // starts.
    std::fflush(stderr);
}

} // namespace stats::robot::web
