// The tween pass must not allocate: cases live in arrays sized at start-up, removal only marks, and
// compaction moves slots in place. A counting global operator new checks that while the timed passes run.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "budget.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "core/tween/ui_tweens.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

// Gates the counter. Both globals are atomic because operator new can be called from any thread,
// and whatever any thread allocates while the gate is open is counted. Relaxed order is enough for
// a plain tally that publishes no other data.
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally requires: 20 bytes
    // at alignment 16 become (20 + 15) / 16 * 16 = 32. A size of 0 stays 0 and is replaced by one
    // whole alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The replacements below cover the whole program, libraries included. Each form of new goes
// through one of the two helpers, so none of them bypasses the counter.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms must report failure as null, so the bad_alloc from the helper is caught here;
// letting it out of a noexcept function would terminate the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// All forms of delete end in free, which accepts memory from both malloc and aligned_alloc.
// Replacing new and delete together keeps each block with the allocator it came from.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using Velmora::Tween;
using Velmora::TweenType;

// Used both as the size given to Tween::Init and as the number of cases created, so the two stay
// in step.
constexpr int RUNNING_CASES = 300;
constexpr float FRAME = 1.0f / 60.0f;
constexpr long long TARGET_ALLOCATIONS_PER_PASS = 0;

// Runs one pass with the counter on and returns what it counted.
long long CountedPass() {
    // Zeroed before the gate opens, and the gate closes before the total is read, so the result
    // belongs to this one pass and not to the benchmark's own bookkeeping.
    allocations.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_relaxed);
    Tween::RunPass(TweenType::Update, FRAME, FRAME, 1.0f);
    counting.store(false, std::memory_order_relaxed);
    return allocations.load(std::memory_order_relaxed);
}

struct Summary {
    long long counted = 0;
    long long passes = 0;
};
// The benchmark library reruns each case with growing iteration counts; the summary keeps the last run.
std::map<std::string, Summary>& Summaries() {
    static std::map<std::string, Summary> summaries;
    return summaries;
}

// Averages over the passes, with 0 for a run that made none. With a target of 0, a single
// allocation anywhere in the run is enough to go over: 3 in 300 passes give 0.01. The totals are
// also stored under the label, so labels must differ between benchmarks or one would overwrite
// another in the closing check.
void Report(benchmark::State& state, long long counted, long long passes, const char* what) {
    const double perPass = passes > 0 ? static_cast<double>(counted) / static_cast<double>(passes) : 0.0;
    state.counters["allocs_per_pass"] = perPass;
    bench_budget::Report(
        state, bench_budget::Clause(perPass, bench_budget::Bound::AtMost,
                                    static_cast<double>(TARGET_ALLOCATIONS_PER_PASS), "allocations/pass"));
    Summaries()[what] = {counted, passes};
}

// 300 float tweens, all running (none completes while measured).
void BM_TweenPassRunningFloats(benchmark::State& state) {
    platform::Log::SetEcho(false);
    Tween::Init(RUNNING_CASES, 30, 0, false);
    // Static, so the callbacks reach it without capturing it and it outlives the tweens that write
    // to it.
    static float values[RUNNING_CASES];
    for (int i = 0; i < RUNNING_CASES; ++i)
        Tween::DoFloat(0.0f, 1.0f, 1e9f, [i](float v) {
            values[i] = v;
        })->SetEasing(Velmora::Ease::Type::SineInOut);
    long long counted = 0, passes = 0;
    for (auto _ : state) {
        counted += CountedPass();
        ++passes;
        benchmark::DoNotOptimize(values);
    }
    Report(state, counted, passes, "tween pass, 300 running float cases");
    Tween::Init(0, 0, 0, false);
}
BENCHMARK(BM_TweenPassRunningFloats);

// 300 running transform tweens (move, scale, rotation, Bézier arcs) on live scene objects.
void BM_TweenPassRunningTransforms(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string dir = "/tmp/toyshop_bench_tween";
    platform::EngineConfig config;
    config.dataDir = dir;
    // The engine has to outlive the measured passes, because the tweens act on transforms of
    // objects it created.
    auto engine = std::make_unique<platform::Engine>(config);
    Tween::Init(RUNNING_CASES, 30, 0, false);
    for (int i = 0; i < RUNNING_CASES; ++i) {
        platform::Transform& t = engine->CreateGameObject("Item").transform();
        // Cycles through four kinds, giving 75 cases of each. The 1e9 s duration would take about
        // 6e10 passes of 1/60 s to run out, so none finishes during the measurement.
        switch (i % 4) {
            case 0:
                Velmora::DOMove(t, {1, 2, 3}, 1e9f);
                break;
            case 1:
                Velmora::DOScale(t, 2.0f, 1e9f)->SetEasing(Velmora::Ease::Type::BackOut);
                break;
            case 2:
                Velmora::DORotate(t, platform::Vector3(0, 90, 0), 1e9f);
                break;
            default:
                Velmora::DOBezierMove(t, {0, 0, 8}, 4.0f, 1.0f, 1e9f);
                break;
        }
    }
    long long counted = 0, passes = 0;
    for (auto _ : state) {
        counted += CountedPass();
        ++passes;
    }
    Report(state, counted, passes, "tween pass, 300 running transform cases");
    // Released after the last pass, once nothing more will step the tweens on its objects.
    engine.reset();
}
BENCHMARK(BM_TweenPassRunningTransforms);

// 300 running UI tweens (fades, colours, anchored positions), each bound to its component.
void BM_TweenPassRunningUi(benchmark::State& state) {
    platform::Log::SetEcho(false);
    platform::EngineConfig config;
    config.dataDir = "/tmp/toyshop_bench_tween";
    auto engine = std::make_unique<platform::Engine>(config);
    Tween::Init(RUNNING_CASES, 30, 0, false);
    for (int i = 0; i < RUNNING_CASES; ++i) {
        platform::GameObject& element = engine->CreateGameObject("Element");
        auto& rect = element.AddComponent<platform::RectTransform>();
        auto& image = element.AddComponent<platform::Image>();
        auto& group = element.AddComponent<platform::CanvasGroup>();
        // Gives 100 cases of each kind. Every element carries all three components, but just one
        // of them is tweened.
        switch (i % 3) {
            case 0:
                Velmora::DOFade(group, 0.0f, 1e9f);
                break;
            case 1:
                Velmora::DOColor(image, platform::Color(0, 1, 0, 0.5f), 1e9f);
                break;
            default:
                Velmora::DOAnchoredPosition(rect, platform::Vector2(100, 40), 1e9f);
                break;
        }
    }
    long long counted = 0, passes = 0;
    for (auto _ : state) {
        counted += CountedPass();
        ++passes;
    }
    Report(state, counted, passes, "tween pass, 300 running UI cases");
    engine.reset();
}
BENCHMARK(BM_TweenPassRunningUi);

// 300 delayed calls that all complete in the measured pass: completion callbacks, kill, removal.
void BM_TweenPassCompletingCases(benchmark::State& state) {
    platform::Log::SetEcho(false);
    Tween::Init(RUNNING_CASES, 30, 0, false);
    // Static, so the callback can increment it without a capture.
    static int fired = 0;
    long long counted = 0, passes = 0;
    for (auto _ : state) {
        // Scheduling the calls is kept out of the timing, and it also falls outside the counter,
        // which is open only inside CountedPass.
        state.PauseTiming();
        // Half a frame is about 8.3 ms and the pass advances about 16.7 ms, so all 300 calls fall
        // due in the one pass that follows. Each iteration needs a fresh batch for that reason.
        for (int i = 0; i < RUNNING_CASES; ++i) Tween::DelayedCall(FRAME * 0.5f, [] { ++fired; });
        state.ResumeTiming();
        counted += CountedPass();
        ++passes;
    }
    benchmark::DoNotOptimize(fired);
    Report(state, counted, passes, "tween pass, 300 cases completing");
    Tween::Init(0, 0, 0, false);
}
BENCHMARK(BM_TweenPassCompletingCases);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the exit status can carry the verdict: 0 when the
// self-check and all recorded summaries hold, 1 otherwise.
int main(int argc, char** argv) {
    // The counter itself must see allocations, or a zero below would prove nothing.
    allocations.store(0);
    counting.store(true);
    auto* probe = new int(1);
    // make_shared normally places the object and its control block in one allocation, so together
    // with the plain new above the expected count is 2.
    auto shared = std::make_shared<int>(2);
    // Closed before anything is printed, so the output's own allocations cannot disturb the count.
    counting.store(false);
    const long long seen = allocations.load();
    delete probe;
    shared.reset();
    std::printf("allocation counter self-check: %lld of 2 allocations seen %s\n", seen,
                seen == 2 ? "OK" : "BROKEN");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A failed self-check fails the program even when all the benchmarks report zero.
    bool ok = seen == 2;
    // Holds just the benchmarks that ran and reported; one left out by a command-line filter has
    // no entry and does not affect the result.
    for (const auto& [what, summary] : Summaries()) {
        const double perPass =
            summary.passes > 0 ? static_cast<double>(summary.counted) / static_cast<double>(summary.passes)
                               : 0.0;
        // Compares the unrounded average, while the line below prints two decimals: 1 allocation
        // in 1000 passes shows as 0.00 and is still OVER TARGET.
        const bool within = perPass <= static_cast<double>(TARGET_ALLOCATIONS_PER_PASS);
        ok = ok && within;
        std::printf("%s: %.2f allocations per pass over %lld passes (target %lld) %s\n", what.c_str(),
                    perPass, summary.passes, TARGET_ALLOCATIONS_PER_PASS, within ? "OK" : "OVER TARGET");
    }
    return ok ? 0 : 1;
}
