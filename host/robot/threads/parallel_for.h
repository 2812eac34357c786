// Work spread over the machine's cores: each index of a range handed to one
// thread, the calling thread included, so that a check uses every core
// while its result stays the same as a single thread's.
#pragma once

#include <cstddef>
#include <functional>

namespace stats::robot {

// The threads ParallelFor runs at most: the count set last (SetWorkerThreads),
// else the environment's STATS_ROBOT_THREADS when it is a number from 1, else
// the machine's cores, at least one.
std::size_t WorkerThreads();
// Sets the count (0: back to the environment's or the machine's). The outputs
// are the same whatever it is; tests compare them on 1 thread and on several.
void SetWorkerThreads(std::size_t threads);

// Calls work(i) once for every i in [0, count), on up to WorkerThreads()
// threads, and returns when all calls have. `work` must touch only what
// belongs to its index (or what no call writes). The first exception a call
// throws is rethrown here once every thread has stopped; the indices not yet
// begun are then skipped.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace stats::robot
