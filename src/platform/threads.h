#pragma once

namespace platform {

/// Whether this build can start threads. A browser page built without shared memory cannot: there the work
/// the desktop hands to worker threads (save writes, outside services, navigation builds) runs on the main
/// thread, at the point where the headless build's synchronous mode waits for it, so a game plays the same.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool THREADS_AVAILABLE = false;
#else
inline constexpr bool THREADS_AVAILABLE = true;
#endif

}  // namespace platform
