// Headless budgets, the autopilot playing the shipped game in fixed 1/60 s frames as toyshop-sim --bot does:
//   - speed: simulated seconds per second of CPU (all the process's threads, as if on one core), over the
//     first 20 minutes of a new game (>= 300x, the loading screen and the first navigation build included)
//     and over minutes 50 to 180 (>= 400x), from a save the autopilot made at minute 50 in the set-up;
//   - the longest tick of the main thread in wall time over the first 20 minutes, navigation builds left
//     out (they run inside the frame headless, on a worker thread in the window) (<= 2 ms), and the file
//     writes the main thread makes once the level is up (none: saves and prefs go to writer threads).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bot/autopilot.h"
#include "budget.h"
#include "content/game_session.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/log.h"
#include "platform/navigation/navigation.h"
#include "scratch_folder.h"
#include "sim/sim_run.h"

namespace {

constexpr float FRAME = SimRun::FRAME;
constexpr double FIRST_MINUTES = 20.0;
constexpr double LATE_FROM_MINUTE = 50.0;
constexpr double LATE_TO_MINUTE = 180.0;
constexpr double FIRST_TARGET = 300.0;
constexpr double LATE_TARGET = 400.0;
constexpr double LONGEST_TICK_TARGET_MS = 2.0;

/// Seconds of CPU all threads of the process have used.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Write calls the calling thread has made so far (its I/O account in /proc); -1 when unreadable.
long long ThreadWriteCalls() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

/// Plays `minutes` of simulated time with the autopilot; the speed as simulated / CPU seconds.
struct Played {
    double cpuSeconds = 0.0, wallSeconds = 0.0, simSeconds = 0.0;
    double Speed() const { return cpuSeconds > 0.0 ? simSeconds / cpuSeconds : 0.0; }
};
bool Play(const std::string& dataDir, bool newGame, double minutes, bool saveAtEnd, Played& played,
          std::string& error) {
    SimOptions options;
    options.session.dataDir = dataDir;
    options.session.newGame = newGame;
    options.seconds = minutes * 60.0;
    SimRun run(options);
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    if (!run.Start(error)) return false;
    Autopilot::Attach(run.engine());
    run.Run();
    played.cpuSeconds = ProcessCpuSeconds() - cpu0;
    played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    played.simSeconds = run.simSeconds();
    if (saveAtEnd && !run.Finish(error)) return false;
    return true;
}

void ReportSpeed(benchmark::State& state, const Played& played, double target, const std::string& what) {
    state.counters["x_real_time"] = played.Speed();
    state.counters["x_wall_time"] = played.wallSeconds > 0.0 ? played.simSeconds / played.wallSeconds : 0.0;
    state.counters["cpu_ms_per_sim_minute"] =
        played.simSeconds > 0.0 ? played.cpuSeconds * 6e4 / played.simSeconds : 0.0;
    bench_budget::Report(state,
                         bench_budget::Clause(played.Speed(), bench_budget::Bound::AtLeast, target, "x"),
                         "simulated seconds per second of CPU, " + what);
}

void BM_FirstTwentyMinutes(benchmark::State& state) {
    platform::Log::SetEcho(false);
    Played played;
    for (auto _ : state) {
        const ScratchFolder folder("sim");
        std::string error;
        if (folder.path().empty() || !Play(folder.path(), true, FIRST_MINUTES, false, played, error)) {
            state.SkipWithError(folder.path().empty() ? "cannot create a data folder under /tmp"
                                                      : error.c_str());
            return;
        }
    }
    ReportSpeed(state, played, FIRST_TARGET, "the first 20 minutes of a new game");
}
BENCHMARK(BM_FirstTwentyMinutes)->Unit(benchmark::kSecond)->Iterations(1);

// The save the late window starts from: made once, by the autopilot playing a new game to minute 50.
const ScratchFolder* LateSave(std::string& error) {
    static std::unique_ptr<ScratchFolder> folder;
    static std::string failure;
    if (!folder) {
        folder = std::make_unique<ScratchFolder>("sim-late-save");
        Played played;
        if (folder->path().empty())
            failure = "cannot create a data folder under /tmp";
        else if (!Play(folder->path(), true, LATE_FROM_MINUTE, true, played, failure))
            failure = "making the minute-50 save: " + failure;
    }
    error = failure;
    return failure.empty() ? folder.get() : nullptr;
}

void BM_LateGame(benchmark::State& state) {
    platform::Log::SetEcho(false);
    std::string error;
    const ScratchFolder* save = LateSave(error);
    if (!save) {
        state.SkipWithError(error.c_str());
        return;
    }
    Played played;
    for (auto _ : state) {
        const ScratchFolder folder("sim-late");
        std::error_code ec;
        std::filesystem::copy(save->path(), folder.path(), std::filesystem::copy_options::recursive, ec);
        if (folder.path().empty() || ec) {
            state.SkipWithError("cannot copy the minute-50 save to a data folder under /tmp");
            return;
        }
        if (!Play(folder.path(), false, LATE_TO_MINUTE - LATE_FROM_MINUTE, false, played, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    ReportSpeed(state, played, LATE_TARGET, "minutes 50 to 180, from the autopilot's save at minute 50");
}
BENCHMARK(BM_LateGame)->Unit(benchmark::kSecond)->Iterations(1);

// Every tick of the first 20 minutes timed on its own (wall time, what a player feels), the ones that ran
// a navigation build or swapped a new mesh in told apart.
void BM_LongestTick(benchmark::State& state) {
    platform::Log::SetEcho(false);
    double longestMs = 0.0, longestCpuMs = 0.0, longestBuildMs = 0.0, longestSwapMs = 0.0;
    long long builds = 0, writes = 0;
    for (auto _ : state) {
        const ScratchFolder folder("sim-ticks");
        SessionOptions options;
        options.dataDir = folder.path();
        options.newGame = true;
        std::string error;
        std::unique_ptr<GameSession> session = GameSession::Start(options, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        platform::Engine& engine = session->engine();
        Autopilot::Attach(engine);
        platform::Navigation& navigation = engine.Module<platform::Navigation>();
        long long writesAtPlay = -1;
        const long long frames = SimRun::FramesOf(FIRST_MINUTES * 60.0);
        for (long long frame = 0; frame < frames; ++frame) {
            if (writesAtPlay < 0 && LevelController::CurrentLevel() &&
                Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated())
                writesAtPlay = ThreadWriteCalls();
            const std::uint64_t buildsBefore = navigation.BuildsRequested();
            const int meshBefore = navigation.MeshVersion();
            const double cpu0 = bench_budget::ThreadCpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            engine.Tick(FRAME);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const double cpuMs = (bench_budget::ThreadCpuSeconds() - cpu0) * 1e3;
            if (navigation.BuildsRequested() != buildsBefore) {
                ++builds;
                longestBuildMs = std::max(longestBuildMs, ms);
            } else if (navigation.MeshVersion() != meshBefore) {
                longestSwapMs = std::max(longestSwapMs, ms);
            } else {
                longestMs = std::max(longestMs, ms);
                longestCpuMs = std::max(longestCpuMs, cpuMs);
            }
        }
        if (writesAtPlay < 0) {
            state.SkipWithError("the level never came up");
            return;
        }
        writes = ThreadWriteCalls() - writesAtPlay;
    }
    state.counters["longest_ms"] = longestMs;
    state.counters["longest_cpu_ms"] = longestCpuMs;
    state.counters["longest_swap_ms"] = longestSwapMs;
    state.counters["longest_build_ms"] = longestBuildMs;
    state.counters["builds"] = static_cast<double>(builds);
    state.counters["main_thread_writes"] = static_cast<double>(writes);
    char note[200];
    std::snprintf(
        note, sizeof note,
        "wall time of the longest tick without a navigation build (%.2f ms of CPU); %lld ticks with "
        "a build, the longest %.1f ms; the longest mesh swap %.2f ms",
        longestCpuMs, builds, longestBuildMs, longestSwapMs);
    bench_budget::Report(
        state,
        bench_budget::Clause(longestMs, bench_budget::Bound::AtMost, LONGEST_TICK_TARGET_MS, "ms") + "; " +
            bench_budget::Clause(static_cast<double>(writes), bench_budget::Bound::AtMost, 0.0,
                                 "main-thread-writes"),
        note);
}
BENCHMARK(BM_LongestTick)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
