// Taking from and giving back to the long-session pools (customers, bills, items) must not allocate once
// the pools hold their copies; the "allocs" counter of every benchmark here should read 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "budget.h"
#include "core/pool/pool.h"
#include "core/pool/pool_generic.h"
#include "core/pool/pool_settings.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; malloc and free pair up, whatever g++ guesses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

struct Visitor : platform::Component {
    int served = 0;
    void OnEnable() override { ++served; }
};

platform::Prefab VisitorTemplate(const std::string& name) {
    return platform::Prefab(name, [](platform::GameObject& root) {
        root.AddComponent<Visitor>();
        root.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    });
}

platform::EngineConfig Config() {
    platform::EngineConfig cfg;
    cfg.dataDir = (std::filesystem::temp_directory_path() / "toyshop_bench_pool").string();
    return cfg;
}

/// `live` copies stay taken (customers in the shop); each iteration one more arrives and one leaves.
void BM_SinglePoolTakeAndReturn(benchmark::State& state) {
    platform::Log::SetEcho(false);
    platform::Engine engine(Config());
    Velmora::PoolGeneric<Visitor> pool(Velmora::PoolSettings("Visitor", VisitorTemplate("Visitor"), 0, true));
    const int live = static_cast<int>(state.range(0));
    std::vector<Visitor*> inShop;
    for (int i = 0; i < live; ++i) inShop.push_back(pool.GetPooledComponent());
    std::size_t next = 0;
    // Warm the engine's hook lists once, outside the count.
    inShop[next]->gameObject().SetActive(false);
    inShop[next] = pool.GetPooledComponent(platform::Vector3(1.0f, 0.0f, 2.0f));
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        inShop[next]->gameObject().SetActive(false);
        inShop[next] = pool.GetPooledComponent(platform::Vector3(1.0f, 0.0f, 2.0f));
        benchmark::DoNotOptimize(inShop[next]);
        next = (next + 1) % inShop.size();
    }
    counting = false;
    state.counters["allocs"] = static_cast<double>(allocations.load());
    state.counters["copies"] = pool.ObjectsCount();
    bench_budget::Report(state, bench_budget::Clause(static_cast<double>(allocations.load()),
                                                     bench_budget::Bound::AtMost, 0.0, "allocations"));
}
BENCHMARK(BM_SinglePoolTakeAndReturn)->Arg(10)->Arg(150);

/// Weighted choice among item templates, taken and returned.
void BM_MultiPoolTakeAndReturn(benchmark::State& state) {
    platform::Log::SetEcho(false);
    platform::Engine engine(Config());
    std::vector<Velmora::Pool::MultiPoolPrefab> prefabs;
    for (int i = 0; i < 6; ++i) prefabs.emplace_back(VisitorTemplate("Item" + std::to_string(i)), i + 1);
    Velmora::Pool pool(Velmora::PoolSettings("Items", prefabs, 4, true));
    pool.Initialize();
    pool.GetPooledObject()->SetActive(false);
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        platform::GameObject* item = pool.GetPooledObject();
        benchmark::DoNotOptimize(item);
        item->SetActive(false);
    }
    counting = false;
    state.counters["allocs"] = static_cast<double>(allocations.load());
    state.counters["copies"] = pool.ObjectsCount();
    bench_budget::Report(state, bench_budget::Clause(static_cast<double>(allocations.load()),
                                                     bench_budget::Bound::AtMost, 0.0, "allocations"));
}
BENCHMARK(BM_MultiPoolTakeAndReturn);

}  // namespace

BENCHMARK_MAIN();
