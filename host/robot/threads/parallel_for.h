// Work spread over the machine's cores: each index of a range handed to one
// thread, the calling thread included, so that a check uses every core
// while its result stays the same as a single thread's.
#pragma once

#include <cstddef>
#include <functional>

namespace stats::robot {

// The threads ParallelFor runs at most: the machine's cores, at least one.
std::size_t WorkerThreads();

// Calls work(i) once for every i in [0, count), on up to WorkerThreads()
// threads, and returns when all calls have. `work` must touch only what
// belongs to its index (or what no call writes). The first exception a call
// throws is rethrown here once every thread has stopped; the indices not yet
// begun are then skipped.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace stats::robot
