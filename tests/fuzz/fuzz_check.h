// The fuzz harness's checks: a broken one names itself and aborts, which
// libFuzzer reports with the input that did it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace stats::fuzzing {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
}

} // namespace stats::fuzzing

#define REQUIRE(condition)                                                                         \
    ((condition) ? (void)0 : ::stats::fuzzing::Broken(#condition, __FILE__, __LINE__))
