#pragma once

#include <ctime>

namespace platform::render {

/// CPU milliseconds the calling thread has used so far. The renderer's own cost is measured with it, not
/// with the wall clock: on a busy machine, or beside a software GL driver's worker threads, wall time
/// counts the waits for a core as well.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace platform::render
