// The check's parallel loop: every index run exactly once whatever the
// count, and a failure in any thread reported to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

TEST(ParallelFor, RunsEveryIndexExactlyOnce) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5000}}) {
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(runs[i].load(), 1) << "index " << i << " of " << count;
        }
    }
}

TEST(ParallelFor, RethrowsAFailureOfAnyIndex) {
    for (const std::size_t failing : {std::size_t{0}, std::size_t{17}, std::size_t{999}}) {
        try {
            ParallelFor(1000, [&](std::size_t i) {
                if (i == failing) {
                    throw std::runtime_error("index " + std::to_string(i));
                }
            });
            ADD_FAILURE() << "no exception for index " << failing;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "index " + std::to_string(failing));
        }
    }
}

} // namespace
} // namespace stats::robot
