// Physics budget: one fixed step of a full level's colliders, 300 of which 60 are triggers.
// Target <= 0.1 ms per step: the whole frame of a fully built level has 1 ms of CPU and most of it
// belongs to DetourCrowd and the game; at 60 frames per second and a 0.02 s fixed step a frame runs at
// most one step, and a tenth of the frame is what the trigger pass may take.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "budget.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

using namespace platform;

constexpr double STEP_TARGET_US = 100.0;

/// Stands in for the game's pads and people: it listens to trigger hooks and counts them.
struct Listener : Component {
    long heard = 0;
    void OnTriggerEnter(Collider&) override { ++heard; }
    void OnTriggerStay(Collider&) override { ++heard; }
    void OnTriggerExit(Collider&) override { ++heard; }
};

/// An engine with three zones' worth of colliders (120 x 60 units): 160 people (kinematic capsules, about
/// 5 units tall), 80 stations (solid boxes turned every which way), 60 triggers (pads, approach areas).
class Level {
public:
    Level() {
        char pattern[] = "/tmp/toyshop-bench-physics-XXXXXX";
        dir_ = mkdtemp(pattern);
        Log::SetEcho(false);
        EngineConfig config;
        config.dataDir = dir_;
        engine_ = std::make_unique<Engine>(config);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(-58.0f, 58.0f), z(-28.0f, 28.0f), size(1.0f, 6.0f),
            yaw(0, 360);
        for (int i = 0; i < 160; ++i) {
            GameObject& person = engine_->CreateGameObject("person");
            person.transform().SetPosition({x(random), 0.0f, z(random)});
            person.AddComponent<Rigidbody>().isKinematic = true;
            auto& capsule = person.AddComponent<CapsuleCollider>();
            capsule.center = {0, 2.5f, 0};
            capsule.radius = 0.8f;
            capsule.height = 5.0f;
            person.AddComponent<Listener>();
            people_.push_back(&person.transform());
        }
        for (int i = 0; i < 80; ++i) {
            GameObject& station = engine_->CreateGameObject("station");
            station.transform().SetPosition({x(random), 1.5f, z(random)});
            station.transform().SetEulerAngles({0, yaw(random), 0});
            auto& box = station.AddComponent<BoxCollider>();
            box.size = {size(random), 3.0f, size(random)};
            box.carvesNavMesh = true;
        }
        for (int i = 0; i < 60; ++i) {
            GameObject& pad = engine_->CreateGameObject("pad");
            pad.transform().SetPosition({x(random), 0.1f, z(random)});
            if (i % 2 == 0) {
                auto& box = pad.AddComponent<BoxCollider>();
                box.size = {4.0f, 0.2f, 4.0f};
                box.isTrigger = true;
                pad.transform().SetEulerAngles({0, yaw(random), 0});
            } else {
                auto& sphere = pad.AddComponent<SphereCollider>();
                sphere.radius = 3.5f;
                sphere.isTrigger = true;
            }
            pad.AddComponent<Listener>();
        }
        physics_ = &engine_->Module<Physics>();
    }
    ~Level() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    Physics& physics() { return *physics_; }
    /// Walks every person a little along a circle, as the crowd would between two steps.
    void Walk(float t) {
        for (std::size_t i = 0; i < people_.size(); ++i) {
            const float a = t + static_cast<float>(i);
            people_[i]->Translate({std::cos(a) * 0.2f, 0.0f, std::sin(a) * 0.2f});
        }
    }

private:
    std::string dir_;
    std::unique_ptr<Engine> engine_;
    Physics* physics_ = nullptr;
    std::vector<Transform*> people_;
};

void BM_PhysicsStep300StillScene(benchmark::State& state) {
    Level level;
    level.physics().OnPhysicsStep();
    const double start = bench_budget::ThreadCpuSeconds();
    for (auto _ : state) level.physics().OnPhysicsStep();
    const double us =
        (bench_budget::ThreadCpuSeconds() - start) * 1e6 / static_cast<double>(state.iterations());
    bench_budget::Report(state, bench_budget::Clause(us, bench_budget::Bound::AtMost, STEP_TARGET_US, "us"));
    state.counters["colliders"] = static_cast<double>(level.physics().colliderCount());
    state.counters["contacts"] = static_cast<double>(level.physics().contactCount());
}
BENCHMARK(BM_PhysicsStep300StillScene)->Unit(benchmark::kMicrosecond);

// The people move before every step (their transforms are recomputed), as in play.
void BM_PhysicsStep300PeopleWalking(benchmark::State& state) {
    Level level;
    float t = 0.0f;
    const double start = bench_budget::ThreadCpuSeconds();
    for (auto _ : state) {
        level.Walk(t += 0.05f);
        level.physics().OnPhysicsStep();
    }
    const double us =
        (bench_budget::ThreadCpuSeconds() - start) * 1e6 / static_cast<double>(state.iterations());
    bench_budget::Report(state, bench_budget::Clause(us, bench_budget::Bound::AtMost, STEP_TARGET_US, "us"),
                         "moving the people included");
    state.counters["contacts"] = static_cast<double>(level.physics().contactCount());
}
BENCHMARK(BM_PhysicsStep300PeopleWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
