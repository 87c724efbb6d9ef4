// Headless speed: how many simulated seconds the whole game runs per wall second in fixed 1/60 s frames,
// with the autopilot playing (as toyshop-sim --bot). The budget is for the first 20 minutes of a new game
// (>= 300x real time), the loading screen and the first navigation build included.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "bot/autopilot.h"
#include "budget.h"
#include "content/game_session.h"
#include "platform/log.h"
#include "scratch_folder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_ITERATION = 600;  // ten simulated seconds

void BM_SimulatedSecondsPerWallSecond(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const ScratchFolder folder("sim");
    if (folder.path().empty()) {
        state.SkipWithError("cannot create a data folder under /tmp");
        return;
    }
    SessionOptions options;
    options.dataDir = folder.path();
    options.newGame = true;
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Start(options, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    Autopilot::Attach(session->engine());
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < FRAMES_PER_ITERATION; ++i) session->engine().Tick(FRAME);
        frames += FRAMES_PER_ITERATION;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double speed = wall > 0.0 ? static_cast<double>(frames) * FRAME / wall : 0.0;
    state.counters["x_real_time"] = speed;
    bench_budget::Report(state, bench_budget::Clause(speed, bench_budget::Bound::AtLeast, 300.0, "x"),
                         "simulated seconds per wall second, the autopilot playing a new game");
    session.reset();
}
// 120 iterations of ten seconds: the first 20 simulated minutes, as the budget counts them.
BENCHMARK(BM_SimulatedSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
