// Start-up budget: from the start of the game to its first frame within 1 s. This is the game's part of
// it, headless: the data read and checked, the scenes registered, the loading scene opened and its first
// frame run (the desktop adds its window and GL context on top). Wall time, since a player waits for it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "budget.h"
#include "content/game_session.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/log.h"

namespace {

constexpr double TARGET_MS = 1000.0;

void BM_StartUpToFirstFrame(benchmark::State& state) {
    platform::Log::SetEcho(false);
    char pattern[] = "/tmp/toyshop-bench-startup-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("cannot create a data folder under /tmp");
        return;
    }
    const std::string folder = pattern;
    double totalMs = 0.0, playableMs = 0.0;
    int playableFrames = 0;
    for (auto _ : state) {
        SessionOptions options;
        options.dataDir = folder;
        options.newGame = true;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<GameSession> session = GameSession::Start(options, error);
        if (!session) {
            state.SkipWithError(error.c_str());
            break;
        }
        session->engine().Tick(1.0f / 60.0f);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // For the note: the frames (as fast as they run headless) until the level can be played.
        const auto first = std::chrono::steady_clock::now();
        int frames = 1;
        while (frames < 6000 && !(LevelController::CurrentLevel() &&
                                  Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated())) {
            session->engine().Tick(1.0f / 60.0f);
            ++frames;
        }
        playableFrames = frames;
        playableMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
        session.reset();  // quitting is not part of starting
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (state.iterations() == 0) return;
    const double ms = totalMs / static_cast<double>(state.iterations());
    char note[200];
    std::snprintf(
        note, sizeof note,
        "wall time of a new game's start and first frame, headless; the level playable %d frames later, "
        "after %.0f ms more run back to back",
        playableFrames, playableMs / static_cast<double>(state.iterations()));
    bench_budget::Report(state, bench_budget::Clause(ms, bench_budget::Bound::AtMost, TARGET_MS, "ms"), note);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
