/*
 * Times the check's stages on request. A process-wide flag turns the timings on. Each StageTimer
 * reads the flag once when made, notes the monotonic and process CPU clocks, and writes one line
 * to stderr when Next moves to another stage and when it is destroyed.
 */
#include "host/robot/check/stage_timer.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <ctime>

namespace stats::robot {
namespace {

// Atomic, so timers on any thread may read it while it is set.
std::atomic<bool> shown{false};

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

void ShowStageTimings(bool on) {
    shown = on;
}

bool StageTimingsShown() {
    return shown;
}

// on_ is fixed here, so turning the timings on later never reports from clocks that were not read.
StageTimer::StageTimer(const char* stage) : stage_(stage), on_(shown) {
    if (on_) {
        wall_ = Seconds(CLOCK_MONOTONIC);
        cpu_ = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    }
}

StageTimer::~StageTimer() {
    Report();
}

void StageTimer::Next(const char* stage) {
    Report();
    stage_ = stage;
    if (on_) {
        wall_ = Seconds(CLOCK_MONOTONIC);
        cpu_ = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    }
}

// A timer stopped by Next(nullptr) stays silent until it is given a stage again.
void StageTimer::Report() const {
    if (!on_ || stage_ == nullptr) {
        return;
    }
    const double wall = Seconds(CLOCK_MONOTONIC) - wall_;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_;
    // One write a line, so that lines from other threads do not mix with it.
    char line[160];
    const int size = std::snprintf(line, sizeof line, "timing %-22s wall %7.3f s  cpu %7.3f s\n",
                                   stage_, wall, cpu);
    if (size > 0) {
        std::fwrite(line, 1, static_cast<std::size_t>(size), stderr);
    }
}

} // namespace stats::robot
