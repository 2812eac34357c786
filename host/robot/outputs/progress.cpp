/*
 * Keeps one rewritten status line on standard error through a single shared state guarded by one
 * mutex. ShowProgress switches it on or off, Progress and ProgressNote overwrite the line, and
 * ClearProgress erases it before other output. Progress writes at most once every 200 ms, but it
 * always writes while no line is shown and for the final count.
 */
#include "host/robot/outputs/progress.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace stats::robot {
namespace {

struct State {
    std::mutex mutex;
    bool on = false;
    bool shown = false; // a line stands on the terminal
    std::chrono::steady_clock::time_point last;
};

State& Shared() {
    // Built on the first call, so every function here shares this one state.
    static State state;
    return state;
}

void Write(State& state, const std::string& text) {
    // \r back to the line's start, \033[K erases what a longer line left.
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    state.shown = true;
}

} // namespace

void ShowProgress(bool on) {
    State& state = Shared();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.on = on;
}

void Progress(const std::string& what, std::size_t done, std::size_t total) {
    State& state = Shared();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.on) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Example: 40 of 100 arriving 150 ms after the last write is dropped, while 100 of 100 is
    // written at once.
    if (state.shown && done != total && now - state.last < std::chrono::milliseconds(200)) {
        return;
    }
    state.last = now;
    Write(state, what + ": " + std::to_string(done) +
                     (total == 0 ? std::string() : " of " + std::to_string(total)));
}

void ProgressNote(const std::string& what) {
    State& state = Shared();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.on) {
        state.last = std::chrono::steady_clock::now();
        Write(state, what);
    }
}

void ClearProgress() {
    State& state = Shared();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.shown) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        state.shown = false;
    }
}

} // namespace stats::robot
