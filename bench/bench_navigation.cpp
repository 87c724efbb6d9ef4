// Navigation budgets: a build of a three-zone floor with 40 obstacles (target <= 50 ms, off the main
// thread) and one DetourCrowd update of 150 agents walking between random points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "budget.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace {

using platform::NavAgentParams;
using platform::NavBox;
using platform::NavBuildInput;
using platform::NavBuildSettings;
using platform::NavCrowd;
using platform::NavMesh;
using platform::NavMeshBuilder;

constexpr double BUILD_TARGET_MS = 50.0;
constexpr float ZONE_WIDTH = 40.0f;
constexpr float ZONE_DEPTH = 60.0f;

// Three zones side by side (120 x 60) and 40 stations of 2-6 units, turned every which way.
NavBuildInput ThreeZones() {
    NavBuildInput input;
    // Centres fall at x = -40, 0 and 40 with half-widths of 20, so neighbouring floors meet
    // exactly at x = -20 and 20. A centre 0.5 below zero with a half-height of 0.5 puts the
    // walking surface at y = 0.
    for (int zone = 0; zone < 3; ++zone) {
        NavBox floor;
        floor.center = {(zone - 1) * ZONE_WIDTH, -0.5f, 0.0f};
        floor.halfExtents = {ZONE_WIDTH * 0.5f, 0.5f, ZONE_DEPTH * 0.5f};
        input.floors.push_back(floor);
    }
    // The fixed seed gives every call the same sequence of draws, so both benchmarks work on one
    // layout and runs stay comparable.
    std::mt19937 random(7);
    // A box of half-extents 3 x 3 reaches about 4.24 from its centre when turned, so the farthest
    // corners stay within 59.3 in x and 29.3 in z, inside the floor's edges at 60 and 30.
    std::uniform_real_distribution<float> x(-55.0f, 55.0f), z(-25.0f, 25.0f), size(1.0f, 3.0f),
        yaw(0.0f, 180.0f);
    for (int i = 0; i < 40; ++i) {
        NavBox box;
        box.center = {x(random), 1.5f, z(random)};
        box.halfExtents = {size(random), 1.5f, size(random)};
        box.rotation = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(yaw(random)), glm::vec3(0, 1, 0)));
        input.obstacles.push_back(box);
    }
    return input;
}

void BM_NavMeshBuildThreeZones(benchmark::State& state) {
    const NavBuildInput input = ThreeZones();
    const NavBuildSettings settings;
    int polygons = 0;
    const double start = bench_budget::ThreadCpuSeconds();
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::Build(input, settings);
        // A count of -1 in the report marks a build that returned no mesh.
        polygons = mesh ? mesh->PolygonCount() : -1;
        benchmark::DoNotOptimize(mesh);
    }
    // The clock spans the whole loop, so the total is divided by the iterations; the input was
    // made before it started.
    const double ms =
        (bench_budget::ThreadCpuSeconds() - start) * 1e3 / static_cast<double>(state.iterations());
    state.counters["polygons"] = polygons;
    bench_budget::Report(state, bench_budget::Clause(ms, bench_budget::Bound::AtMost, BUILD_TARGET_MS, "ms"),
                         "per build, on the worker thread in the game");
}
BENCHMARK(BM_NavMeshBuildThreeZones)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate150Agents(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    std::shared_ptr<const NavMesh> mesh = NavMeshBuilder::Build(ThreeZones(), NavBuildSettings{});
    NavCrowd crowd(mesh, agents);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-58.0f, 58.0f), z(-28.0f, 28.0f);
    // Draws again until a point has mesh within 2 units, since many land inside a station; it
    // relies on the floor having walkable ground.
    const auto randomPoint = [&] {
        platform::NavMeshHit hit;
        while (!mesh->SamplePosition({x(random), 0.0f, z(random)}, 2.0f, &hit)) {
        }
        return hit.position;
    };
    NavAgentParams params;
    // At 12 units per second an agent covers 0.2 units per update, and reaches that speed in 0.3
    // s.
    params.speed = 12.0f;
    params.acceleration = 40.0f;
    params.stoppingDistance = 1.0f;
    std::vector<platform::NavAgentId> ids;
    for (int i = 0; i < agents; ++i) {
        ids.push_back(crowd.AddAgent(randomPoint(), params));
        crowd.SetDestination(ids.back(), randomPoint());
    }
    // Let the first round of path requests settle so the figure is the steady walking state.
    for (int i = 0; i < 60; ++i) crowd.Update(1.0f / 60.0f);
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        // Arrived agents get new goals so the crowd keeps walking; the pause keeps the arrival
        // checks and random sampling out of the measured time.
        state.PauseTiming();
        for (platform::NavAgentId id : ids)
            if (crowd.HasArrived(id)) crowd.SetDestination(id, randomPoint());
        state.ResumeTiming();
    }
    state.counters["agents"] = agents;
    state.SetLabel(
        "DetourCrowd alone on a test floor, no budget of its own: bench_frame holds the frame budget");
}
BENCHMARK(BM_CrowdUpdate150Agents)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
