/*
 * Runs an index range over worker threads. WorkerThreads takes the count set at run time, else the
 * environment's, else the hardware's. ParallelFor hands out indices from one shared atomic counter
 * to helper threads and the calling thread alike. A call that throws stops further indices from
 * being taken, and its exception reaches the caller after every thread has joined.
 */
#include "host/robot/threads/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace stats::robot {

namespace {

// Zero means nothing was set. SetWorkerThreads writes it and WorkerThreads reads it, possibly from
// different threads.
std::atomic<std::size_t> chosenThreads{0};

std::size_t DefaultThreads() {
    if (const char* text = std::getenv("STATS_ROBOT_THREADS"); text != nullptr) {
        char* end = nullptr;
        const unsigned long threads = std::strtoul(text, &end, 10);
        // The whole text must be digits (end reaches the terminator) and lie within 1..1024; "8x"
        // or "0" fall through to the hardware count.
        if (end != text && *end == '\0' && threads >= 1 && threads <= 1024) {
            return threads;
        }
    }
    // hardware_concurrency may report 0 when it cannot tell, hence the floor of one.
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

} // namespace

std::size_t WorkerThreads() {
    const std::size_t chosen = chosenThreads.load();
    if (chosen != 0) {
        return chosen;
    }
    // The environment is read once, on first use, and kept for the process's life; a later change
    // to the variable has no effect.
    static const std::size_t defaultThreads = DefaultThreads();
    return defaultThreads;
}

void SetWorkerThreads(std::size_t threads) {
    chosenThreads = threads;
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    // There are never more threads than indices: with a count of 3 and 8 workers, 3 threads run,
    // and a count of 0 or 1 runs inline.
    const std::size_t threads = std::min(WorkerThreads(), count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
        }
        return;
    }
    // Indices are taken one at a time, so that a large log does not leave
    // the other threads idle behind it.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto run = [&] {
        // fetch_add hands each index to exactly one thread. Once failed is set no new index is
        // taken, though calls already under way finish.
        for (std::size_t i; !failed.load() && (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                // Only the first exception is kept; the mutex orders threads that fail at the same
                // moment.
                std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        helpers.emplace_back(run);
    }
    // The calling thread works too, which is why threads - 1 helpers are started.
    run();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // failure is read only after every join, when no thread can still write it.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace stats::robot
