// Headless speed: how many simulated seconds the whole game runs per wall second in fixed 1/60 s frames.
// The budget is for an autopilot run of the first 20 minutes (>= 300x real time), the
// loading screen and the first navigation build included. Until the autopilot
// plays, this measures the game left to itself: the loading scene, the level, its spawners and customers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/game_session.h"
#include "platform/log.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_ITERATION = 600;  // ten simulated seconds

// A fresh data folder for one run, removed with the session's files afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/toyshop-bench-sim-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_SimulatedSecondsPerWallSecond(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const ScratchFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("cannot create a data folder under /tmp");
        return;
    }
    SessionOptions options;
    options.dataDir = folder.path();
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Start(options, error);
    if (!session) {
        state.SkipWithError(error.c_str());
        return;
    }
    long long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < FRAMES_PER_ITERATION; ++i) session->engine().Tick(FRAME);
        frames += FRAMES_PER_ITERATION;
    }
    // With UseRealTime a rate counter is per wall second: simulated seconds per wall second.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) * FRAME, benchmark::Counter::kIsRate);
    state.counters["target_x"] = 300;
    state.SetLabel("target >= 300x real time for an autopilot run; no autopilot yet: the game left to itself");
    session.reset();
}
// 120 iterations of ten seconds: the first 20 simulated minutes, as the budget counts them.
BENCHMARK(BM_SimulatedSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
